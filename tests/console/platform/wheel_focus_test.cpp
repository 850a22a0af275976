// Controls that take the mouse wheel only while focused, on real combos in a
// shown window; the wheel delivered as the window system delivers it.
#include "platform/wheel_focus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include "platform/combo_box.h"
#include "wheel_events.h"

namespace {

using test_support::kNotchDown;
using test_support::WheelHolder;
using test_support::WheelOver;

}  // namespace

TEST(WheelFocus, AComboTakesTheWheelOnlyWithTheFocus) {
    struct Case {
        const char* name;
        bool overArrow;  // the pointer over the drop-down arrow, else over the edit
        bool focused;
        const char* text;  // after one notch down from "Y"
        int index;
        int holderWheels;
        int clicks;
    };
    const Case cases[] = {
        {"over the edit, without the focus", false, false, "Y", 1, 1, 0},
        {"over the arrow, without the focus", true, false, "Y", 1, 1, 0},
        {"over the edit, focused", false, true, "Z", 2, 0, 1},
        {"over the arrow, focused", true, true, "Z", 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(300, 200);
        auto* holder = new WheelHolder(&window);
        holder->setGeometry(0, 0, 300, 100);
        auto* combo = new ComboBox(holder);
        combo->setGeometry(10, 10, 120, 24);
        TakeWheelOnlyWithFocus(*combo);
        auto* other = new QLineEdit(&window);
        other->setGeometry(10, 120, 120, 24);
        for (const char* item : {"X", "Y", "Z"}) combo->setItem(combo->count(), item);
        combo->setListIndex(1);
        int clicks = 0;
        combo->Click = [&clicks] { ++clicks; };
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const QPoint spot =
            c.overArrow ? QPoint(combo->width() - 4, combo->height() / 2) : combo->rect().center();
        ASSERT_EQ(combo->childAt(spot) != nullptr, !c.overArrow);  // the edit, or the combo
        QWidget* focus = c.focused ? static_cast<QWidget*>(combo) : other;
        focus->setFocus();
        ASSERT_TRUE(focus->hasFocus());

        WheelOver(*combo, kNotchDown, spot);
        EXPECT_EQ(combo->text().toStdString(), c.text);
        EXPECT_EQ(combo->listIndex(), c.index);
        EXPECT_EQ(holder->wheels, c.holderWheels);
        EXPECT_EQ(clicks, c.clicks);
        // The wheel gives no focus: it stays where it was.
        EXPECT_EQ(QApplication::focusWidget(), focus);
    }
}

TEST(WheelFocus, TabAndClickStillGiveTheFocus) {
    ComboBox combo;
    ASSERT_EQ(combo.focusPolicy(), Qt::WheelFocus);  // Qt's own for a combo
    TakeWheelOnlyWithFocus(combo);
    EXPECT_EQ(combo.focusPolicy(), Qt::StrongFocus);
}
