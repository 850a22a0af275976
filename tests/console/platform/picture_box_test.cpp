// The picture box: its scale, child places kept in units, and its own
// scroll bars with the platform's rules.
#include "platform/picture_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include "wheel_events.h"

namespace {

// Records the scroll messages a window receives, and takes them.
class MessageLog : public QObject {
  public:
    // Handles only ScrollMessage events and logs each as bar:code:thumb, where the code is the low
    // 16 bits of wParam and the thumb is the high 16 bits read as signed. Every other event passes
    // on.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != ScrollMessage::Type()) return false;
        const auto* m = static_cast<ScrollMessage*>(event);
        log << QStringLiteral("%1:%2:%3")
                   .arg(m->bar())
                   .arg(m->wParam() & 0xFFFF)
                   .arg(int16_t(m->wParam() >> 16));
        // Returning true stops the message from reaching the box, so the test sees exactly what
        // the box sent.
        event->accept();
        return true;
    }
    // One entry for each message, in arrival order.
    QStringList log;
};

}  // namespace

TEST(PictureBox, ScrollInfoKeepsPageAndPositionInTheRange) {
    struct Step {
        const char* what;
        unsigned mask;
        ScrollInfo in;
        ScrollInfo after;  // min, max, page, pos
    };
    // The steps run in order on one box, each starting from the state the last one left. The
    // position is clamped to min .. max - page + 1, so with range 3..5400 and page 4990 the value
    // 9999 becomes 5400 - 4990 + 1 = 411. A page larger than the range shrinks to 5400 - 3 + 1 =
    // 5398. A minimum above the maximum lifts the maximum to it.
    const Step steps[] = {
        {"a position without a range", kScrollPos, {0, 0, 0, 50}, {0, 0, 0, 0}},
        {"a minimum above the maximum", kScrollRange, {3, 0, 0, 0}, {3, 3, 0, 3}},
        {"the range", kScrollRange, {3, 5400, 0, 0}, {3, 5400, 0, 3}},
        {"the page", kScrollPage, {0, 0, 4990, 0}, {3, 5400, 4990, 3}},
        {"a position beyond the end", kScrollPos, {0, 0, 0, 9999}, {3, 5400, 4990, 411}},
        {"a position below the minimum", kScrollPos, {0, 0, 0, -25536}, {3, 5400, 4990, 3}},
        {"a page larger than the range", kScrollPage, {0, 0, 9000, 0}, {3, 5400, 5398, 3}},
        {"the flag alone changes nothing", kScrollDisableNoScroll, {}, {3, 5400, 5398, 3}},
    };
    PictureBox box;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // setScrollInfo returns the position after clamping, and the test also checks it against
        // the value read back.
        const int32_t pos = box.setScrollInfo(kVerticalBar, s.mask, s.in);
        const ScrollInfo got = box.scrollInfo(kVerticalBar);
        EXPECT_EQ(got.min, s.after.min);
        EXPECT_EQ(got.max, s.after.max);
        EXPECT_EQ(got.page, s.after.page);
        EXPECT_EQ(got.pos, s.after.pos);
        EXPECT_EQ(pos, s.after.pos);
    }
    EXPECT_EQ(box.scrollInfo(kHorizontalBar).max, 0);    // each bar its own
    // A bar index that is neither bar gives 0.
    EXPECT_EQ(box.setScrollInfo(7, kScrollPos, {}), 0);  // no such bar
}

TEST(PictureBox, TheOperatorsWorkOnABarArrivesAsScrollMessages) {
    PictureBox box;
    box.resize(300, 430);
    MessageLog messages;
    box.installEventFilter(&messages);
    box.setScrollInfo(kVerticalBar, kScrollRange | kScrollPage, {0, 1000, 100, 0});
    box.showScrollBar(kVerticalBar, true);
    QScrollBar* bar = box.scrollBarControl(kVerticalBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isHidden());
    // The Qt bar's maximum is the highest allowed position: 1000 - 100 + 1 = 901.
    EXPECT_EQ(bar->maximum(), 901);
    // Inside the frame along the right edge.
    EXPECT_EQ(bar->geometry().right(), box.contentsRect().right());

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    bar->setSliderDown(true);
    bar->setSliderPosition(300);
    bar->setSliderDown(false);
    // The codes follow the actions: 1 for a line down, 2 for a page up, 7 for the end, 5 with the
    // thumb while dragged and 4 with it on release. Each action is followed by 8.
    EXPECT_EQ(messages.log, (QStringList{"1:1:0", "1:8:0", "1:2:0", "1:8:0", "1:7:0", "1:8:0",
                                         "1:5:300", "1:4:300", "1:8:0"}));
    // Nobody set the position: the bar stays where the window keeps it.
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(box.scrollInfo(kVerticalBar).pos, 0);

    box.showScrollBar(kVerticalBar, false);
    EXPECT_TRUE(bar->isHidden());
    // Hiding the bar also clears the box's own shown state, not just the widget's.
    EXPECT_FALSE(box.scrollBarShown(kVerticalBar));
}

TEST(PictureBox, ChildPlacesReadBackInUnitsAsSet) {
    PictureBox viewport;
    viewport.resize(300, 430);
    // Placing the child in units and reading it back exactly shows the units are kept, not
    // recomputed from whole pixels.
    viewport.setScale(4000, 4990);
    QWidget sheet(&viewport);
    viewport.placeChild(&sheet, 0, -303, 4000, 5800);
    EXPECT_EQ(viewport.childGeometry(&sheet), QRectF(0, -303, 4000, 5800));
    // A field changed in pixels since is read from the pixels.
    sheet.move(sheet.x(), sheet.y() + 10);
    const QRectF moved = viewport.childGeometry(&sheet);
    EXPECT_NE(moved.top(), -303);
    EXPECT_EQ(moved.height(), 5800);
}

TEST(PictureBox, TheWheelOverTheWindowMovesTheThumbOfItsShownBar) {
    // Three lines a notch in every case, so a full delta of 120 means three line steps.
    QGuiApplication::styleHints()->setWheelScrollLines(3);
    struct Case {
        const char* name;
        bool shown;
        ScrollInfo info;  // min, max, page, pos of the vertical bar
        int lineStep;     // 0: not set
        int delta;
        bool sideways;
        const char* log;   // the scroll messages, as bar:code:thumb
        int parentWheels;  // wheels that went on to the parent
    };
    // With a line step of 10, a notch of 120 moves 3 × 10 = 30, and -40 is a third of a notch, 10.
    // A positive delta moves up: 500 - 30 = 470. With no line step, each line is 1, giving 3. At
    // the top the thumb is reported at 0 and the wheel also goes to the holder. A hidden bar, a
    // max of 50 under a page of 100, or a sideways wheel with no horizontal bar sends nothing and
    // passes the wheel on.
    const Case cases[] = {
        {"a notch down: three lines", true, {0, 1000, 100, 0}, 10, -120, false, "1:5:30", 0},
        {"a third of a notch: one line", true, {0, 1000, 100, 0}, 10, -40, false, "1:5:10", 0},
        {"a notch up", true, {0, 1000, 100, 500}, 10, 120, false, "1:5:470", 0},
        {"no line step set: one a line", true, {0, 1000, 100, 0}, 0, -120, false, "1:5:3", 0},
        // The thumb stays and says so; the wheel, moving nothing, goes on.
        {"a notch up at the top", true, {0, 1000, 100, 0}, 10, 120, false, "1:5:0", 1},
        {"no bar shown", false, {0, 1000, 100, 0}, 10, -120, false, "", 1},
        {"a bar with nothing to scroll", true, {0, 50, 100, 0}, 10, -120, false, "", 1},
        {"sideways, no horizontal bar", true, {0, 1000, 100, 0}, 10, -120, true, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh holder for each case, so wheel counts and bar state do not carry over. The box
        // is its child and goes with it.
        test_support::WheelHolder holder;
        holder.resize(300, 430);
        auto* box = new PictureBox(&holder);
        box->setGeometry(0, 0, 300, 430);
        MessageLog messages;
        box->installEventFilter(&messages);
        box->setScrollInfo(kVerticalBar, kScrollRange | kScrollPage | kScrollPos, c.info);
        if (c.lineStep > 0) box->setScrollLineStep(kVerticalBar, c.lineStep);
        box->showScrollBar(kVerticalBar, c.shown);
        holder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));

        test_support::WheelOver(*box, c.delta, QPoint(20, 200), c.sideways);
        EXPECT_EQ(messages.log.join(u' ').toStdString(), c.log);
        EXPECT_EQ(holder.wheels, c.parentWheels);
    }
}
