// Combo boxes with the event rules the console's handlers are written for.
// The wrappers are real QComboBox widgets; they keep Qt's own signals to
// themselves and call the handlers below, each exactly once per event.
#pragma once

#include <QComboBox>
#include <functional>

// Key codes of the key filters: A-Z 65-90, 0-9 48-57, blank 32, Enter 13,
// Backspace 8, Escape 27, Tab 9, Delete 46, arrows 37-40, Home 36, End 35,
// Page Up 33, Page Down 34, Insert 45, F1-F12 112-123, Shift 16, Ctrl 17,
// Alt 18, ";" 186, "=" 187, "," 188, "-" 189, "." 190, "/" 191; 0 for other
// keys. Shift state: 1 Shift, 2 Ctrl, 4 Alt, added together.
int KeyCodeOf(int qtKey);
int ShiftStateOf(Qt::KeyboardModifiers modifiers);

// A combo box with an editable text (or, as DropDownList, without one):
//  - setListIndex from code raises Click at once, also while hidden;
//  - setText from code raises Change;
//  - filling or clearing the list (addItem, setItemText, clearList) raises
//    nothing;
//  - the operator's pick from the list raises Click;
//  - typing raises KeyDown, then KeyPress for a key that gives a character
//    (the handler may change the character or set it to 0 to swallow the
//    key), then Change when the text has changed, and KeyUp when the key is
//    released; the keys of the focused combo and those sent to its edit
//    alike. Enter (13) reaches the key filters only;
//  - opening the list raises DropDown;
//  - while the list is down, typed keys still go to the edit (through the
//    key filters above). Enter picks the highlighted item (Click) when the
//    operator has moved the highlight (arrow keys, pointer) since the text
//    was last typed and the list opened; otherwise the list closes and Enter
//    reaches the key filters once, so what was typed stands.
//
// The caret and the selection that a handler sets while the combo raises
// Change stay as the handler left them: the edit does not move the caret
// after a handler has run.
class ComboBox : public QComboBox {
    Q_OBJECT
  public:
    enum class Style { DropDownCombo, DropDownList };

    explicit ComboBox(QWidget* parent = nullptr, Style style = Style::DropDownCombo);

    std::function<void()> Click;
    std::function<void()> Change;
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int& keyCode, int shift)> KeyUp;
    std::function<void()> DropDown;
    // Drops every handler above: from then on the combo raises nothing, also
    // when it loses the focus and takes up a typed entry of its list.
    void clearHandlers();

    // The displayed text: the edit text, or the chosen item of a list.
    QString text() const;
    // Sets the displayed text; the list index becomes that of the first item
    // equal to the text, or -1. Raises Change.
    void setText(const QString& text);

    // True while the Change being raised comes from the operator's typing,
    // false for a text set from code (also one set inside that Change).
    bool textTyped() const { return typing_; }

    // The chosen item, -1 for none.
    int listIndex() const { return currentIndex(); }
    // Chooses an item and shows its text (-1: none, and an empty text).
    // Raises Click.
    void setListIndex(int index);

    // Writes an item at index; index equal to the item count appends. The
    // chosen item and the text stay as they are (filling an empty list
    // chooses nothing). Raises nothing.
    void setItem(int index, const QString& text);

    // Empties the list and the text. Raises nothing.
    void clearList();

    // The caret position (0 = before the first character; the start of the
    // selection when text is selected) and the length of the selection.
    int selStart() const;
    int selLength() const;
    // Puts the caret at start and selects length characters from there.
    void setSelection(int start, int length);

    // Drops the list down; typing stays in the edit. Raises DropDown.
    void showDropDown() { showPopup(); }
    // The drop-down list is at least this many pixels wide, however narrow
    // the combo.
    void setMinimumListWidth(int pixels);
    int minimumListWidth() const { return minimumListWidth_; }

    void showPopup() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static void Raise(const std::function<void()>& handler) {
        if (handler) handler();
    }
    bool filterKey(QEvent* event);
    // A key that reached the open list: typing goes on in the edit.
    bool forwardListKey(QEvent* event);
    // The operator's pick of an item: chosen, shown, Click.
    void pickItem(int index);

    bool reposting_ = false;
    bool typing_ = false;
    // The list is being opened (it highlights the chosen item itself).
    bool openingList_ = false;
    // The operator has moved the list's highlight since the last typing or
    // opening of the list.
    bool highlightChosen_ = false;
    int minimumListWidth_ = 0;
};

// The command-group combo: a list of entries with pictures, no editable
// text. Only the operator's pick raises Click; choosing an entry from code
// raises nothing.
class ImageComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit ImageComboBox(QWidget* parent = nullptr);

    std::function<void()> Click;

    QString text() const { return currentText(); }
    int selectedIndex() const { return currentIndex(); }
    void setSelectedIndex(int index);
};
