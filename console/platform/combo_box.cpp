#include "platform/combo_box.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <memory>
#include <utility>

int KeyCodeOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;  // same codes
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Space:
            return 32;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_End:
            return 35;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Semicolon:
            return 186;
        case Qt::Key_Equal:
            return 187;
        case Qt::Key_Comma:
            return 188;
        case Qt::Key_Minus:
            return 189;
        case Qt::Key_Period:
            return 190;
        case Qt::Key_Slash:
            return 191;
        default:
            return 0;
    }
}

namespace {

bool IsEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

}  // namespace

int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

ComboBox::ComboBox(QWidget* parent, Style style) : QComboBox(parent) {
    setEditable(style == Style::DropDownCombo);
    setInsertPolicy(QComboBox::NoInsert);
    installEventFilter(this);
    if (QLineEdit* edit = lineEdit()) {
        setCompleter(nullptr);  // the console completes typed text itself
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this] {
            highlightChosen_ = false;
            const bool outer = std::exchange(typing_, true);
            Raise(Change);
            typing_ = outer;
        });
        // Installed after the list's own filter, so it sees the list's keys first.
        view()->installEventFilter(this);
        connect(view()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
            if (!openingList_ && view()->isVisible()) highlightChosen_ = true;
        });
    }
    connect(this, &QComboBox::activated, this, [this] { Raise(Click); });
}

void ComboBox::clearHandlers() {
    Click = {};
    Change = {};
    KeyDown = {};
    KeyPress = {};
    KeyUp = {};
    DropDown = {};
}

QString ComboBox::text() const {
    return currentText();
}

void ComboBox::setText(const QString& text) {
    {
        const QSignalBlocker block(this);
        if (isEditable()) {
            setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
            setEditText(text);
        } else {
            setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
    }
    const bool outer = std::exchange(typing_, false);
    Raise(Change);
    typing_ = outer;
}

void ComboBox::setListIndex(int index) {
    {
        const QSignalBlocker block(this);
        setCurrentIndex(index);
        // The text shows the chosen item, also when the index was chosen
        // already and the operator has typed over it since.
        if (isEditable()) setEditText(index >= 0 ? itemText(index) : QString());
    }
    Raise(Click);
}

void ComboBox::setItem(int index, const QString& text) {
    const QSignalBlocker block(this);
    if (index >= count()) {
        // Qt chooses the first item put into an empty list; here adding
        // items chooses nothing and leaves the edit text alone.
        const int chosen = currentIndex();
        const QString shown = isEditable() ? currentText() : QString();
        addItem(text);
        if (chosen < 0 && currentIndex() >= 0) {
            setCurrentIndex(-1);
            if (isEditable()) setEditText(shown);
        }
    } else {
        const QString shown = isEditable() ? currentText() : QString();
        setItemText(index, text);
        if (isEditable()) setEditText(shown);  // replacing an item leaves the edit text alone
    }
}

void ComboBox::clearList() {
    const QSignalBlocker block(this);
    clear();
    if (isEditable()) setEditText(QString());
}

int ComboBox::selStart() const {
    const QLineEdit* edit = lineEdit();
    if (!edit) return 0;
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

int ComboBox::selLength() const {
    const QLineEdit* edit = lineEdit();
    return edit && edit->hasSelectedText() ? static_cast<int>(edit->selectedText().size()) : 0;
}

void ComboBox::setSelection(int start, int length) {
    QLineEdit* edit = lineEdit();
    if (!edit) return;
    const int size = static_cast<int>(edit->text().size());
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    if (length > 0) {
        edit->setSelection(start, length);
    } else {
        edit->setCursorPosition(start);
    }
}

void ComboBox::setMinimumListWidth(int pixels) {
    minimumListWidth_ = pixels;
    view()->setMinimumWidth(pixels);
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == view() && type == QEvent::ShortcutOverride) {
        // Enter in the open list is handled as a key press below, never by
        // the list on its own (which would pick the highlighted item even
        // over a name the operator has typed since).
        if (IsEnter(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        if (watched == view())
            return forwardListKey(event) || QComboBox::eventFilter(watched, event);
        if (watched == lineEdit()) {
            // The combo holds the keyboard focus and passes keys on to its
            // edit; a key sent to the edit itself takes the same road.
            std::unique_ptr<QEvent> copy(event->clone());
            QCoreApplication::sendEvent(this, copy.get());
            event->accept();
            return true;
        }
        if (watched == this && filterKey(event)) return true;
    }
    return QComboBox::eventFilter(watched, event);
}

bool ComboBox::filterKey(QEvent* event) {
    if (reposting_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    int code = KeyCodeOf(key->key());
    const int shift = ShiftStateOf(key->modifiers());
    if (event->type() == QEvent::KeyRelease) {
        if (KeyUp && !key->isAutoRepeat()) KeyUp(code, shift);
        return false;
    }
    if (KeyDown) KeyDown(code, shift);
    const QString chars = key->text();
    const bool enter = IsEnter(*key);
    if (chars.isEmpty() && !enter) return false;  // a key without a character
    // Tab moves the focus on; it types nothing into the combo.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    int ascii = enter ? 13 : chars.at(0).unicode();
    if (KeyPress) {
        const int typed = ascii;
        KeyPress(ascii);
        if (ascii == 0) return true;
        if (ascii != typed && !enter) {
            // Deliver the replaced character instead of the typed one.
            QKeyEvent replaced(QEvent::KeyPress, 0, key->modifiers(), QString(QChar(ascii)));
            reposting_ = true;
            QCoreApplication::sendEvent(this, &replaced);
            reposting_ = false;
            return true;
        }
    }
    // Enter does not pick an item or insert the text; it only reaches the filters.
    return enter;
}

bool ComboBox::forwardListKey(QEvent* event) {
    if (!lineEdit()) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);  // a key event: checked by the caller
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (event->type() != QEvent::KeyPress) break;
            if (highlightChosen_ && view()->currentIndex().isValid()) {
                // The operator moved the highlight since typing: Enter
                // picks that item (Click) and goes no further.
                const int row = view()->currentIndex().row();
                hidePopup();
                pickItem(row);
                return true;
            }
            // Else what was typed stands: the list closes and Enter reaches
            // the key filters, once.
            hidePopup();
            break;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
            break;
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_F4:
            return false;  // the list's own keys
        default:
            if (key->text().isEmpty()) return false;
            break;
    }
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                   key->count());
    QCoreApplication::sendEvent(this, &copy);
    return true;
}

void ComboBox::pickItem(int index) {
    {
        const QSignalBlocker block(this);
        setCurrentIndex(index);
        setEditText(itemText(index));
    }
    Raise(Click);
}

void ComboBox::showPopup() {
    if (DropDown) DropDown();
    // Opening the list highlights the chosen item: not the operator's choice.
    const bool outer = std::exchange(openingList_, true);
    QComboBox::showPopup();
    openingList_ = outer;
    highlightChosen_ = false;
}

ImageComboBox::ImageComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this] {
        if (Click) Click();
    });
}

void ImageComboBox::setSelectedIndex(int index) {
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}
