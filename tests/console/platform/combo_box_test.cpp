// The combo boxes' event rules, on real widgets.
#include "platform/combo_box.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// Records the handlers a combo raises, in order.
struct Recorder {
    // Each handler appends one entry to events, the key handlers with the code they were given, so
    // a test checks both which handlers ran and their order with a single QStringList comparison.
    explicit Recorder(ComboBox& combo) {
        combo.Click = [this] { events << "Click"; };
        combo.Change = [this] { events << "Change"; };
        // The second int of KeyDown and KeyUp is not logged; only the key code is.
        combo.KeyDown = [this](int& code, int) {
            events << QStringLiteral("KeyDown %1").arg(code);
        };
        // The entry is written before onKeyPress runs, so it shows the key as it arrived even when
        // the hook then changes or zeroes it: a swallowed 'q' still logs "KeyPress 113".
        combo.KeyPress = [this](int& ascii) {
            events << QStringLiteral("KeyPress %1").arg(ascii);
            if (onKeyPress) onKeyPress(ascii);
        };
        combo.KeyUp = [this](int& code, int) { events << QStringLiteral("KeyUp %1").arg(code); };
        combo.DropDown = [this] { events << "DropDown"; };
    }
    QStringList events;
    // Optional hook run from KeyPress; it gets the code by reference, so a test can replace the
    // key or set it to 0. It is empty unless a test sets it.
    std::function<void(int&)> onKeyPress;
};

// Writing the indexes 0, 1 and 2 in turn on an empty combo appends each item, giving the list X,
// Y, Z.
void Fill(ComboBox& combo) {
    combo.setItem(0, QStringLiteral("X"));
    combo.setItem(1, QStringLiteral("Y"));
    combo.setItem(2, QStringLiteral("Z"));
}

}  // namespace

TEST(ComboBox, ListIndexFromCodeRaisesClickAtOnceAlsoWhileHidden) {
    QWidget window;  // never shown
    ComboBox combo(&window);
    Recorder rec(combo);
    Fill(combo);
    // With the window never shown and the combo hidden, any Click below can only come from
    // setListIndex itself.
    combo.hide();

    combo.setListIndex(2);
    EXPECT_EQ(rec.events, QStringList{"Click"});
    EXPECT_EQ(combo.text(), "Z");
    EXPECT_EQ(combo.listIndex(), 2);

    // -1 chooses no item and empties the text, and it still raises Click.
    combo.setListIndex(-1);
    EXPECT_EQ(rec.events, (QStringList{"Click", "Click"}));
    EXPECT_EQ(combo.text(), "");
}

TEST(ComboBox, TextFromCodeRaisesChangeOnly) {
    ComboBox combo;
    Recorder rec(combo);
    Fill(combo);

    // The text matches item "Y", so the index follows it to 1, yet only Change is raised.
    combo.setText(QStringLiteral("Y"));
    EXPECT_EQ(rec.events, QStringList{"Change"});
    EXPECT_EQ(combo.listIndex(), 1);

    // A text that matches no item leaves the index at -1 and is kept as typed.
    combo.setText(QStringLiteral("VAR7"));
    EXPECT_EQ(rec.events, (QStringList{"Change", "Change"}));
    EXPECT_EQ(combo.text(), "VAR7");
    EXPECT_EQ(combo.listIndex(), -1);
}

TEST(ComboBox, FillingReplacingAndClearingRaiseNothing) {
    ComboBox combo;
    Recorder rec(combo);
    // The spy counts Qt's own index signal, which must stay at zero while the combo is filled, has
    // an item replaced and is cleared.
    QSignalSpy qtIndex(&combo, &QComboBox::currentIndexChanged);
    Fill(combo);
    combo.setItem(1, QStringLiteral("YZ"));  // replaces
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), "YZ");
    combo.setItem(3, QStringLiteral("U"));  // appends
    EXPECT_EQ(combo.count(), 4);
    // Clearing drops the text together with the items.
    combo.clearList();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.text(), "");
    EXPECT_TRUE(rec.events.isEmpty());
    EXPECT_EQ(qtIndex.count(), 0);  // Qt's own signals stay inside
}

TEST(ComboBox, FillingAnEmptyListChoosesNothing) {
    // Each style gets a fresh combo with no parent; filling it must not choose the first item.
    for (ComboBox::Style style : {ComboBox::Style::DropDownCombo, ComboBox::Style::DropDownList}) {
        ComboBox combo(nullptr, style);
        Fill(combo);
        EXPECT_EQ(combo.listIndex(), -1);
        EXPECT_EQ(combo.text(), "");
    }
    ComboBox typed;
    // "125" matches none of X, Y and Z, so after filling the text stays and the index stays -1.
    typed.setText(QStringLiteral("125"));
    Fill(typed);
    EXPECT_EQ(typed.listIndex(), -1);
    EXPECT_EQ(typed.text(), "125");
}

TEST(ComboBox, ListIndexFromCodeShowsTheItemOverTypedText) {
    ComboBox combo;
    Fill(combo);
    combo.setListIndex(0);
    combo.show();
    // Selecting all first makes the typed "2" replace "X" instead of being added to it.
    combo.lineEdit()->selectAll();
    QTest::keyClicks(combo.lineEdit(), "2");
    ASSERT_EQ(combo.text(), "2");
    // The index is already 0, but the call still puts the item's text back over the typed "2".
    combo.setListIndex(0);
    EXPECT_EQ(combo.text(), "X");
    EXPECT_EQ(combo.listIndex(), 0);
}

TEST(ComboBox, ReplacingAnItemKeepsTheEditText) {
    struct Case {
        const char* name;
        ComboBox::Style style;
        int chosen;         // item chosen before, -1 for a typed text
        const char* shown;  // the text before
        int replaced;       // item replaced with "YZ"
        const char* after;  // the text after
    };
    const Case cases[] = {
        {"typed text, another item replaced", ComboBox::Style::DropDownCombo, -1, "VAR7", 0,
         "VAR7"},
        {"the chosen item replaced", ComboBox::Style::DropDownCombo, 1, "Y", 1, "Y"},
        {"another item replaced", ComboBox::Style::DropDownCombo, 0, "X", 2, "X"},
        {"a list without edit text shows the new item", ComboBox::Style::DropDownList, 1, "Y", 1,
         "YZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own combo, so no case sees another's items or text.
        ComboBox combo(nullptr, c.style);
        Fill(combo);
        if (c.chosen >= 0) {
            combo.setListIndex(c.chosen);
        } else {
            combo.setText(QString::fromLatin1(c.shown));
        }
        ASSERT_EQ(combo.text(), c.shown);
        // The recorder is attached only after setup, so the check below sees only what the
        // replacement raises.
        Recorder rec(combo);
        combo.setItem(c.replaced, QStringLiteral("YZ"));
        EXPECT_EQ(combo.itemText(c.replaced), "YZ");
        EXPECT_EQ(combo.text(), c.after);
        // In the first case the index stays -1: "VAR7" matches neither the old items nor "YZ".
        EXPECT_EQ(combo.listIndex(), c.chosen);
        EXPECT_TRUE(rec.events.isEmpty());
    }
}

TEST(ComboBox, OperatorPickFromTheListRaisesClick) {
    ComboBox combo;
    Recorder rec(combo);
    Fill(combo);
    combo.show();
    // Waiting for the window to be exposed lets the popup open and the mouse click reach a real
    // list.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));

    combo.showPopup();
    QAbstractItemView* list = combo.view();
    // The centre of row 1's rectangle in the popup is where the operator would click to pick "Y".
    const QRect item = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    // Opening the popup raises DropDown; the pick then raises Click.
    EXPECT_EQ(rec.events, (QStringList{"DropDown", "Click"}));
    EXPECT_EQ(combo.text(), "Y");
}

TEST(ComboBox, TypingRaisesKeyFiltersThenChange) {
    ComboBox combo;
    Recorder rec(combo);
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));

    // KeyDown and KeyUp carry the key code 65 and KeyPress the character 97; Change comes between
    // press and release, when the edit's text changes.
    QTest::keyClick(combo.lineEdit(), Qt::Key_A);
    EXPECT_EQ(rec.events, (QStringList{"KeyDown 65", "KeyPress 97", "Change", "KeyUp 65"}));
    EXPECT_EQ(combo.text(), "a");

    rec.events.clear();
    // The period's key code 190 differs from its character 46, Backspace is 8 in both, and Left
    // raises no KeyPress and no Change. The period typed then erased leaves "a".
    QTest::keyClick(combo.lineEdit(), Qt::Key_Period, Qt::NoModifier);
    QTest::keyClick(combo.lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(combo.lineEdit(), Qt::Key_Left);
    EXPECT_EQ(rec.events,
              (QStringList{"KeyDown 190", "KeyPress 46", "Change", "KeyUp 190", "KeyDown 8",
                           "KeyPress 8", "Change", "KeyUp 8", "KeyDown 37", "KeyUp 37"}));
    EXPECT_EQ(combo.text(), "a");
}

TEST(ComboBox, KeyPressCanReplaceOrSwallowTheKey) {
    ComboBox combo;
    Recorder rec(combo);
    // 'q' becomes 0 and the range test then skips it; any other lower-case letter is shifted by
    // 32, so 'x' (120) becomes 'X' (88).
    rec.onKeyPress = [](int& ascii) {
        if (ascii == 'q') ascii = 0;                           // swallowed
        if (ascii >= 'a' && ascii <= 'z') ascii -= 'a' - 'A';  // upper case
    };
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));

    QTest::keyClicks(combo.lineEdit(), QStringLiteral("xqy"));
    EXPECT_EQ(combo.text(), "XY");
    // Three keys were typed, but only two of them changed the text.
    EXPECT_EQ(rec.events.count("Change"), 2);  // the swallowed key changed nothing
}

TEST(ComboBox, EnterReachesTheKeyFiltersOnly) {
    ComboBox combo;
    Recorder rec(combo);
    Fill(combo);
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    // The text is put straight into the edit, and the events this raises are cleared before Enter
    // is sent.
    combo.lineEdit()->setText(QStringLiteral("Y"));  // an item's text, typed
    rec.events.clear();

    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(rec.events, (QStringList{"KeyDown 13", "KeyPress 13", "KeyUp 13"}));
    EXPECT_EQ(combo.count(), 3);  // nothing inserted
}

// The operator's keyboard reaches the focused combo, which hands the keys to
// its edit: they go through the key filters as keys sent to the edit do.
// Tab types nothing: the focus moves on.
TEST(ComboBox, KeysOfTheFocusedComboReachTheKeyFilters) {
    QWidget window;
    ComboBox combo(&window);
    ComboBox next(&window);
    // The second combo is placed below the first so the two do not overlap and Tab has somewhere
    // to move the focus.
    next.move(0, 40);
    Recorder rec(combo);
    rec.onKeyPress = [](int& ascii) {
        if (ascii == 'q') ascii = 0;
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The focus is set only after the window is exposed, so the keys sent to the window reach this
    // combo.
    combo.setFocus();

    // 'q' is swallowed by the hook, so the Q key logs its KeyPress but no Change; Tab logs its
    // KeyDown and then nothing more.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Q, Qt::Key_Return, Qt::Key_Tab})
        QTest::keyClick(window.windowHandle(), key);
    EXPECT_EQ(rec.events, (QStringList{"KeyDown 65", "KeyPress 97", "Change", "KeyUp 65",
                                       "KeyDown 81", "KeyPress 113", "KeyUp 81", "KeyDown 13",
                                       "KeyPress 13", "KeyUp 13", "KeyDown 9"}));
    EXPECT_EQ(combo.text(), "a");
    EXPECT_TRUE(next.hasFocus());
}

// Losing the focus takes up a typed entry of the list (Click); once its
// handlers are cleared the combo raises nothing, that included.
TEST(ComboBox, ClearedHandlersAreRaisedNoMore) {
    QWidget window;
    ComboBox combo(&window);
    ComboBox next(&window);
    next.move(0, 40);
    Fill(combo);
    Recorder rec(combo);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // 'Y' is sent as the character 'Y', so KeyDown and KeyPress both carry 89; moving the focus to
    // the other combo is what raises the trailing Click, because "Y" matches item 1.
    const auto typeYAndLeave = [&] {
        combo.setFocus();
        QTest::keyClick(window.windowHandle(), 'Y');
        next.setFocus();
    };

    typeYAndLeave();
    EXPECT_EQ(rec.events,
              (QStringList{"KeyDown 89", "KeyPress 89", "Change", "KeyUp 89", "Click"}));
    EXPECT_EQ(combo.listIndex(), 1);

    combo.clearHandlers();
    rec.events.clear();
    // After clearHandlers, code calls, typing, leaving the combo and opening and closing the list
    // all go unrecorded, while the combo still takes up the typed "Y" as item 1.
    combo.setListIndex(0);
    combo.setText(QString());
    typeYAndLeave();
    combo.showDropDown();
    combo.hidePopup();
    EXPECT_TRUE(rec.events.isEmpty());
    EXPECT_EQ(combo.listIndex(), 1);
}

// With the list down, Enter keeps what was typed since the list opened; it
// picks the highlighted item only when the operator has moved the highlight
// since then.
TEST(ComboBox, EnterWithTheListDownPicksOnlyAHighlightTheOperatorMoved) {
    struct Case {
        const char* what;
        // Ints, so that Qt::Key values fit in a std::vector and are cast back when they are sent.
        std::vector<int> keys;  // after "Y"; each key drops the list down
        const char* text;
        bool click;
    };
    const Case cases[] = {
        {"typed", {Qt::Key_Z}, "Yz", false},
        {"typed, then the highlight moved", {Qt::Key_Z, Qt::Key_Down}, "Z", true},
        {"the highlight moved, then typed", {Qt::Key_Z, Qt::Key_Down, Qt::Key_Z}, "Yzz", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(200, 100);
        ComboBox combo(&window);
        Fill(combo);
        // This is set before the recorder is attached, so its Click is not logged.
        combo.setListIndex(1);  // "Y", highlighted when the list drops down
        Recorder rec(combo);
        // Every key except Enter drops the list down, so the list is open when Return arrives.
        rec.onKeyPress = [&combo](int& ascii) {
            if (ascii != 13) combo.showDropDown();
        };
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        combo.setFocus();
        // End puts the cursor after "Y", so the letters typed next are added after it, giving
        // "Yz".
        QTest::keyClick(window.windowHandle(), Qt::Key_End);
        for (int key : c.keys) QTest::keyClick(window.windowHandle(), Qt::Key(key));
        ASSERT_TRUE(combo.view()->isVisible());
        rec.events.clear();

        // In the second case Down moves the highlight from "Y" to "Z", and Return picks it with a
        // Click instead of a KeyPress 13. In the third case, typing after Down keeps "Yzz".
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        EXPECT_FALSE(combo.view()->isVisible());
        EXPECT_EQ(combo.text(), c.text);
        EXPECT_EQ(rec.events.contains("Click"), c.click);
        EXPECT_EQ(rec.events.contains("KeyPress 13"), !c.click);  // one or the other
    }
}

TEST(ImageComboBox, ClickOnlyOnTheOperatorsPick) {
    ImageComboBox combo;
    int clicks = 0;
    combo.Click = [&] { ++clicks; };
    combo.addItem(QStringLiteral("Basic Setting Functions"));
    combo.addItem(QStringLiteral("Status Functions"));
    combo.addItem(QStringLiteral("Macro Program Functions"));

    // Choosing an item from code raises no Click here, unlike ComboBox::setListIndex; it only
    // changes the text.
    combo.setSelectedIndex(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(combo.text(), "Macro Program Functions");

    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    QAbstractItemView* list = combo.view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(combo.text(), "Status Functions");
}
