// Scrolling of tall panels: the scroll object on the viewport's own bar,
// ScrollBarProperty, and the sheet following the bar.
#include "panels/panel_scrolling.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

#include "panel_window_fixture.h"
#include "wheel_events.h"

namespace {

using Scrolling = PanelWindow;

// The viewport's own scroll bars that are shown.
int ShownBars(const PictureBox& viewport) {
    int shown = 0;
    for (const QScrollBar* bar :
         viewport.findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
        shown += OwnVisible(bar) ? 1 : 0;
    return shown;
}

// A sheet of that height with the bar on.
void TallSheet(MotionControlProgrammTest& w, double height) {
    w.ResetParameterPanel();
    w.BasePicture->placeChild(w.InnerPicture, QRectF(0, 0, 4000, height));
    w.ScrollBarProperty(true);
}

}  // namespace

TEST_F(Scrolling, ATallSheetGetsOneBarAndFollowsIt) {
    TallSheet(W(), 5400);
    EXPECT_EQ(ShownBars(*W().BasePicture), 1);
    EXPECT_TRUE(W().ScrollBarActive);
    EXPECT_EQ(Bar().min, 3);
    EXPECT_EQ(Bar().max, 5400);
    EXPECT_EQ(Bar().page, 4990);
    EXPECT_EQ(Sheet().top(), 0);  // until the first scroll

    struct Step {
        const char* what;
        int code;
        int thumb;
        double top;  // the sheet's Top afterwards
    };
    const Step steps[] = {
        {"line down from the minimum", kScrollLineDown, 0, -303},
        {"line up", kScrollLineUp, 0, -3},
        {"line up at the minimum", kScrollLineUp, 0, -3},
        {"bottom", kScrollBottom, 0, -411},
        {"line down at the end", kScrollLineDown, 0, -411},
        {"page up", kScrollPageUp, 0, -3},
        {"page down", kScrollPageDown, 0, -411},
        {"top", kScrollTop, 0, -3},
        {"thumb track", kScrollThumbTrack, 200, -200},
        {"thumb position", kScrollThumbPosition, 100, -100},
        {"thumb beyond the end", kScrollThumbTrack, 5000, -411},
        // The high word is signed: 40000 arrives as -25536, which the bar
        // keeps at its minimum.
        {"thumb above 32767", kScrollThumbTrack, 40000, -3},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(Scroll(s.code, s.thumb)) << s.what;
        EXPECT_EQ(Sheet().top(), s.top) << s.what;
        EXPECT_EQ(Bar().pos, -s.top) << s.what;
    }

    // The end of a scroll, and codes without a meaning, move nothing.
    QRectF sheet = Sheet();
    sheet.moveTop(-77);
    W().BasePicture->placeChild(W().InnerPicture, sheet);
    for (int code : {int(kScrollEnd), 9, 100}) {
        EXPECT_TRUE(Scroll(code, 250));
        EXPECT_EQ(Sheet().top(), -77) << code;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Scrolling, TheOperatorsArrowsTroughAndThumbMoveTheSheet) {
    TallSheet(W(), 5400);
    QScrollBar* bar = W().BasePicture->scrollBarControl(kVerticalBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 3);
    EXPECT_EQ(bar->maximum(), 411);

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Sheet().top(), -303);
    EXPECT_EQ(bar->value(), 303);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(Sheet().top(), -3);

    // A drag: the sheet follows the thumb, and the release leaves it there.
    bar->setSliderDown(true);
    bar->setSliderPosition(250);
    EXPECT_EQ(Sheet().top(), -250);
    bar->setSliderDown(false);
    EXPECT_EQ(Sheet().top(), -250);
    EXPECT_EQ(bar->value(), 250);
}

// The wheel over the tall RECTANGLE panel (sheet 7200 high: the bar runs from
// 3 to 2211, a line is 300, a notch three lines). Wherever the pointer is,
// empty sheet or a combo the operator is not editing, the wheel moves the bar
// and the sheet as a drag of the thumb does; only a focused combo takes it
// for its own value, as before.
TEST_F(Scrolling, TheWheelOverATallPanelScrollsItUnlessAFocusedComboTakesIt) {
    QGuiApplication::styleHints()->setWheelScrollLines(3);
    W().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
    W().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));

    enum class Over { Sheet, Radius, Axis1, CardNo };
    struct Case {
        const char* name;
        Over over;
        bool focused;      // the combo under the pointer holds the focus
        const char* text;  // the combo's text afterwards
        int barPos;
        double sheetTop;  // in the viewport's units
        int sheetY;       // in pixels: the sheet moved on the screen
    };
    const Case cases[] = {
        {"empty sheet space", Over::Sheet, false, "", 903, -903, -75},
        {"the Radius combo", Over::Radius, false, "200", 903, -903, -75},
        {"the first axis combo", Over::Axis1, false, "X", 903, -903, -75},
        {"the card combo", Over::CardNo, false, "1", 903, -903, -75},
        // As before: the focused combo turns to its next item.
        {"the focused Radius combo", Over::Radius, true, "VAR0", 3, 0, 2},
        {"the focused first axis combo", Over::Axis1, true, "Y", 3, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show("RECTANGLE");
        ASSERT_EQ(Bar().pos, 3);
        ASSERT_EQ(Sheet().top(), 0);
        ComboBox* combo = c.over == Over::Radius   ? P().cbo_Write[8]
                          : c.over == Over::Axis1  ? P().cbo_Read[1]
                          : c.over == Over::CardNo ? P().CardNo_ComboBox
                                                   : nullptr;
        if (c.focused) combo->setFocus();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(focus == combo, c.focused);

        if (combo) {
            test_support::WheelOver(*combo, test_support::kNotchDown);
            EXPECT_EQ(combo->text().toStdString(), c.text);
        } else {
            // Left of the panel's frame, on the sheet itself.
            ASSERT_EQ(W().InnerPicture->childAt(3, 100), nullptr);
            test_support::WheelOver(*W().InnerPicture, test_support::kNotchDown, QPoint(3, 100));
        }
        EXPECT_EQ(Bar().pos, c.barPos);
        EXPECT_EQ(W().BasePicture->scrollBarControl(kVerticalBar)->value(), c.barPos);
        EXPECT_EQ(Sheet().top(), c.sheetTop);
        EXPECT_EQ(W().InnerPicture->y(), c.sheetY);
        EXPECT_EQ(QApplication::focusWidget(), focus);  // the wheel gives no focus
    }
}

TEST_F(Scrolling, TheWheelLeavesTheSheetWhereADragOfTheThumbDoes) {
    QGuiApplication::styleHints()->setWheelScrollLines(3);
    W().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
    Show("RECTANGLE");
    QScrollBar* bar = W().BasePicture->scrollBarControl(kVerticalBar);
    ASSERT_NE(bar, nullptr);
    using test_support::kNotchDown;
    using test_support::kNotchUp;
    struct Step {
        int delta;
        int barPos;
    };
    // Down to the end, where the bar stays, and a notch back up.
    const Step steps[] = {
        {kNotchDown, 903},  {kNotchDown, 1803}, {kNotchDown, 2211},
        {kNotchDown, 2211}, {kNotchUp, 1311},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.barPos);
        // Over the Radius combo, which does not hold the focus.
        test_support::WheelOver(*P().cbo_Write[8], s.delta);
        EXPECT_EQ(P().cbo_Write[8]->text().toStdString(), "200");
        EXPECT_EQ(bar->value(), s.barPos);
        EXPECT_EQ(Sheet().top(), -s.barPos);
        const QRect wheeled = W().InnerPicture->geometry();

        // The same place by a drag, from the top.
        Scroll(kScrollTop);
        ASSERT_NE(W().InnerPicture->geometry(), wheeled);
        bar->setSliderDown(true);
        bar->setSliderPosition(s.barPos);
        bar->setSliderDown(false);
        EXPECT_EQ(W().InnerPicture->geometry(), wheeled);
    }
}

TEST_F(Scrolling, OnTwiceGivesOneBarAndOneHookOffRemovesBoth) {
    Show("ARC_CW");
    W().ScrollBarProperty(true);
    EXPECT_EQ(CMyScrollBar::AttachedCount(), 1);
    EXPECT_EQ(ShownBars(*W().BasePicture), 1);
    QScrollBar* bar = W().BasePicture->scrollBarControl(kVerticalBar);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Sheet().top(), -303);  // one click, one step

    W().ScrollBarProperty(false);
    EXPECT_EQ(CMyScrollBar::AttachedCount(), 0);
    EXPECT_EQ(ShownBars(*W().BasePicture), 0);
    EXPECT_FALSE(W().ScrollBarActive);
    EXPECT_FALSE(W().BasePicture->property("nvStdScroll").isValid());
    EXPECT_FALSE(Scroll(kScrollLineDown));  // the viewport takes it no more
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Sheet().top(), -303);

    // Off with nothing attached only clears the state.
    W().ScrollBarActive = true;
    W().ScrollBarProperty(false);
    EXPECT_FALSE(W().ScrollBarActive);
    EXPECT_EQ(ShownBars(*W().BasePicture), 0);

    // The next panel's reset takes a tall panel's bar and sheet back.
    Show("RECTANGLE");
    Scroll(kScrollBottom);
    Show("SET_A");
    EXPECT_EQ(ShownBars(*W().BasePicture), 0);
    EXPECT_EQ(CMyScrollBar::AttachedCount(), 0);
    EXPECT_EQ(Sheet(), QRectF(0, 0, 4000, 4990));
}

TEST_F(Scrolling, ClosingWithABarExitsCleanly) {
    Show("LINE_SCAN_OFFSET2");
    Scroll(kScrollBottom);
    ASSERT_EQ(CMyScrollBar::AttachedCount(), 1);
    W().close();
    EXPECT_TRUE(ProgramEnding());
    EXPECT_EQ(CMyScrollBar::AttachedCount(), 0);
    EXPECT_FALSE(BarShown());
    window.reset();
    EXPECT_EQ(CMyScrollBar::AttachedCount(), 0);
}

// ---- The scroll object on its own -------------------------------------------------------

TEST(ScrollWords, LowAndHighWordsAreSigned) {
    struct Case {
        uint32_t value;
        int16_t low;
        int16_t high;
    };
    const Case cases[] = {
        {0x00000000u, 0, 0},      {0x7FFF0001u, 1, 32767},
        {0x80000005u, 5, -32768}, {0x9C400005u, 5, -25536},  // thumb 40000
        {0xFFFFFFFFu, -1, -1},    {0x0001FFFEu, -2, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoWord(c.value), c.low) << std::hex << c.value;
        EXPECT_EQ(HiWord(c.value), c.high) << std::hex << c.value;
    }
    EXPECT_EQ(ScrollWParam(kScrollThumbTrack, 40000), 0x9C400005u);
}

namespace {

struct Viewport {
    Viewport() { window.resize(300, 430); }
    PictureBox window;
};

// The events an object raised, as "VChange 303".
struct Raised {
    explicit Raised(CMyScrollBar& bar) {
        bar.events.HChange = [this](int32_t p) { events << QStringLiteral("HChange %1").arg(p); };
        bar.events.HScroll = [this](int32_t p) { events << QStringLiteral("HScroll %1").arg(p); };
        bar.events.VChange = [this](int32_t p) { events << QStringLiteral("VChange %1").arg(p); };
        bar.events.VScroll = [this](int32_t p) { events << QStringLiteral("VScroll %1").arg(p); };
    }
    QStringList events;
};

}  // namespace

TEST(MyScrollBar, PropertiesActOnTheWindowsBars) {
    Viewport v;
    CMyScrollBar bar;
    bar.SubClass(&v.window);
    bar.SetVMax(100);
    bar.SetVMin(10);
    EXPECT_EQ(bar.VMax(), 100);  // setting the minimum keeps the maximum
    bar.SetVMax(200);
    EXPECT_EQ(bar.VMin(), 10);  // and the other way round
    bar.SetVPage(50);
    bar.SetVPos(500);
    EXPECT_EQ(bar.VPos(), 151);  // kept at max - page + 1
    EXPECT_EQ(bar.VPage(), 50);

    bar.SetHMin(-5);
    bar.SetHMax(5);
    bar.SetHPos(-9);
    EXPECT_EQ(bar.HPos(), -5);
    EXPECT_EQ(bar.HMin(), -5);
    EXPECT_EQ(bar.HMax(), 5);
    EXPECT_EQ(bar.VMin(), 10);  // one record for both bars, each bar its own state

    bar.SetVSmallChange(7);
    bar.SetHSmallChange(3);
    EXPECT_EQ(bar.VSmallChange(), 7);
    EXPECT_EQ(bar.HSmallChange(), 3);
    bar.SetVDisableNoScroll(true);
    EXPECT_TRUE(bar.VDisableNoScroll());
    EXPECT_FALSE(bar.HDisableNoScroll());

    EXPECT_FALSE(bar.VScroll());
    bar.SetVScroll(true);
    EXPECT_TRUE(v.window.scrollBarShown(kVerticalBar));
    EXPECT_FALSE(v.window.scrollBarShown(kHorizontalBar));
    // Setting the flag it already holds calls nothing: a bar hidden behind
    // its back stays hidden.
    v.window.showScrollBar(kVerticalBar, false);
    bar.SetVScroll(true);
    EXPECT_FALSE(v.window.scrollBarShown(kVerticalBar));
    bar.SetHScroll(true);
    EXPECT_TRUE(v.window.scrollBarShown(kHorizontalBar));
}

TEST(MyScrollBar, MessagesOfEitherBarRaiseTheirEvents) {
    Viewport v;
    CMyScrollBar bar;
    bar.SubClass(&v.window);
    Raised raised(bar);
    bar.SetVMax(1000);
    bar.SetVPage(100);
    bar.SetVSmallChange(10);
    bar.SetHMax(500);
    bar.SetHPage(100);
    bar.SetHSmallChange(50);

    const auto send = [&](int which, int code, int thumb = 0) {
        return v.window.sendScrollMessage(which, ScrollWParam(code, thumb));
    };
    send(kVerticalBar, kScrollLineDown);
    send(kVerticalBar, kScrollPageDown);
    send(kVerticalBar, kScrollThumbTrack, 400);
    send(kVerticalBar, kScrollEnd);
    send(kHorizontalBar, kScrollBottom);
    send(kHorizontalBar, kScrollLineUp);
    send(kHorizontalBar, kScrollThumbPosition, 20);
    send(kHorizontalBar, kScrollTop);
    EXPECT_EQ(raised.events, (QStringList{"VChange 10", "VChange 110", "VScroll 400", "HChange 401",
                                          "HChange 351", "HScroll 20", "HChange 0"}));
}

TEST(MyScrollBar, OneObjectPerWindowAndTheWindowBackWhenItGoes) {
    Viewport v;
    const int before = CMyScrollBar::AttachedCount();
    auto first = std::make_unique<CMyScrollBar>();
    Raised firstRaised(*first);
    first->SubClass(&v.window);
    first->SetVMax(1000);
    first->SetVSmallChange(10);
    first->SetVScroll(true);

    CMyScrollBar second;
    Raised secondRaised(second);
    second.SubClass(&v.window);  // the window has its object: nothing happens
    second.SubClass(nullptr);
    EXPECT_EQ(CMyScrollBar::AttachedCount(), before + 1);
    v.window.sendScrollMessage(kVerticalBar, ScrollWParam(kScrollLineDown, 0));
    EXPECT_EQ(firstRaised.events, QStringList{"VChange 10"});
    EXPECT_TRUE(secondRaised.events.isEmpty());
    second.SetVPos(999);  // acts on no window
    EXPECT_EQ(v.window.scrollInfo(kVerticalBar).pos, 10);

    first.reset();
    EXPECT_EQ(CMyScrollBar::AttachedCount(), before);
    EXPECT_FALSE(v.window.property("nvStdScroll").isValid());
    EXPECT_TRUE(v.window.scrollBarShown(kVerticalBar));  // the bar stays as it is
    EXPECT_FALSE(v.window.sendScrollMessage(kVerticalBar, ScrollWParam(kScrollLineDown, 0)));

    // Now the window is free for another object.
    second.SubClass(&v.window);
    EXPECT_EQ(CMyScrollBar::AttachedCount(), before + 1);
}

TEST(MyScrollBar, AWindowThatGoesFirstLeavesTheObjectHarmless) {
    const int before = CMyScrollBar::AttachedCount();
    CMyScrollBar bar;
    {
        PictureBox window;
        bar.SubClass(&window);
        bar.SetVScroll(true);
    }
    // Its properties act on no window.
    bar.SetVPos(5);
    bar.SetVScroll(false);
    EXPECT_EQ(CMyScrollBar::AttachedCount(), before + 1);
}
