// The pacing of a window's repaints by the tick count: at most one per
// display frame, about one per 100 ms while exchanges run back to back (a
// reply up to 5 ms before that brings a held one), and a repaint held back
// always comes once its time has come.
#include "platform/repaint_throttle.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

#include "event_pump.h"
#include "platform/event_wait.h"
#include "platform/tick_count.h"

using test_support::PumpFor;
using test_support::PumpUntil;
using test_support::RepaintCounter;

namespace {

class Repaints : public ::testing::Test {
  protected:
    void SetUp() override {
        SetTickClock([this] { return now; });
        auto* layout = new QVBoxLayout(&window);
        label = new QLabel(QStringLiteral("0"));
        layout->addWidget(label);
        window.resize(200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ProcessPendingEvents();
        throttle = std::make_unique<RepaintThrottle>();
        window.installEventFilter(&counter);
    }
    void TearDown() override {
        throttle.reset();
        SetTickClock({});
    }

    // A new text: the window asks for a repaint.
    void Change() {
        label->setText(QString::number(++changes));
        ProcessPendingEvents();
    }

    uint32_t now = 1000000;
    int changes = 0;
    QWidget window;
    QLabel* label = nullptr;
    RepaintCounter counter;
    std::unique_ptr<RepaintThrottle> throttle;
};

}  // namespace

TEST_F(Repaints, AtMostOncePerDisplayFrameAndTheLastChangeFollows) {
    Change();
    EXPECT_EQ(counter.repaints, 1);  // the first comes at once
    // More changes within the same 16 ms: held back, whatever the real time.
    now += 15;
    Change();
    Change();
    PumpFor(60);
    EXPECT_EQ(counter.repaints, 1);
    // A frame after the last repaint, the held one comes, with both changes.
    now += 1;
    ASSERT_TRUE(PumpUntil([&] { return counter.repaints == 2; }));
    PumpFor(30);
    EXPECT_EQ(counter.repaints, 2);
    // A change a frame or more after the last repaint comes at once.
    now += 16;
    Change();
    EXPECT_EQ(counter.repaints, 3);
}

TEST_F(Repaints, AtMostEvery100MsWhileExchangesRunBackToBack) {
    Change();
    ASSERT_EQ(counter.repaints, 1);
    // A reply is awaited: two frames later the change is still held.
    throttle->WaitBegins();
    EXPECT_TRUE(throttle->Busy());
    now += 40;
    Change();
    PumpFor(60);
    EXPECT_EQ(counter.repaints, 1);
    now += 59;
    PumpFor(30);
    EXPECT_EQ(counter.repaints, 1);
    now += 1;  // 100 ms since the last repaint
    ASSERT_TRUE(PumpUntil([&] { return counter.repaints == 2; }));

    // The wait ends; requests and replies go on back to back.
    throttle->WaitEnds();
    for (int i = 0; i < 9; ++i) {
        now += 10;
        throttle->Exchanged();
        Change();
    }
    EXPECT_EQ(counter.repaints, 2);
    now += 10;
    ASSERT_TRUE(PumpUntil([&] { return counter.repaints == 3; }));

    // 100 ms after the last exchange the display frame is the limit again.
    now += 100;
    EXPECT_FALSE(throttle->Busy());
    Change();
    EXPECT_EQ(counter.repaints, 4);
    now += 16;
    Change();
    EXPECT_EQ(counter.repaints, 5);
}

TEST_F(Repaints, WhileExchangesRunAHeldRepaintComesWithAReplyNearItsTime) {
    Change();
    ASSERT_EQ(counter.repaints, 1);
    throttle->Exchanged();
    now += 50;
    throttle->ReplyHandled();
    Change();
    EXPECT_EQ(counter.repaints, 1);
    // 94 ms after the repaint a reply leaves it held; at 95 a request going
    // out does too, a reply brings it, with no wait for a timer.
    now += 44;
    throttle->ReplyHandled();
    ProcessPendingEvents();
    EXPECT_EQ(counter.repaints, 1);
    now += 1;
    throttle->Exchanged();
    ProcessPendingEvents();
    EXPECT_EQ(counter.repaints, 1);
    throttle->ReplyHandled();
    ProcessPendingEvents();
    EXPECT_EQ(counter.repaints, 2);

    // Brought by a reply, it comes as soon as the reply's work is over,
    // with no pass of the event loop; with none brought, nothing comes.
    now += 95;
    Change();
    throttle->ReplyHandled();
    throttle->DeliverJoined();
    EXPECT_EQ(counter.repaints, 3);
    now += 50;
    Change();
    throttle->ReplyHandled();
    throttle->DeliverJoined();
    EXPECT_EQ(counter.repaints, 3);
    now += 50;
    ASSERT_TRUE(PumpUntil([&] { return counter.repaints == 4; }));
    // A reply handled while a wait lasts (a poll's reply during a Send's
    // wait) brings nothing inside the wait: its repaint comes from the
    // event loop.
    now += 95;
    throttle->WaitBegins();
    Change();
    throttle->ReplyHandled();
    throttle->DeliverJoined();
    EXPECT_EQ(counter.repaints, 4);
    throttle->WaitEnds();
    ASSERT_TRUE(PumpUntil([&] { return counter.repaints == 5; }));

    // Replies every millisecond for a second, each changing the window: the
    // repaints keep 95 to 100 ms apart.
    std::vector<uint32_t> paints;
    const int before = counter.repaints;
    for (int i = 0; i < 1000; ++i) {
        now += 1;
        throttle->ReplyHandled();
        Change();
        ProcessPendingEvents();
        if (counter.repaints != before + static_cast<int>(paints.size())) paints.push_back(now);
    }
    ASSERT_GE(paints.size(), 9u);
    for (size_t i = 1; i < paints.size(); ++i) {
        EXPECT_GE(paints[i] - paints[i - 1], 95u) << i;
        EXPECT_LE(paints[i] - paints[i - 1], 100u) << i;
    }
}

TEST_F(Repaints, AModalDialogOpenDuringAWaitRepaintsAtThePaceOfTheDisplay) {
    throttle->WaitBegins();
    QDialog dialog;
    dialog.resize(100, 50);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_FALSE(throttle->Busy());
    Change();
    const int afterFirst = counter.repaints;
    now += 16;
    Change();
    EXPECT_EQ(counter.repaints, afterFirst + 1);
    dialog.hide();
    EXPECT_TRUE(throttle->Busy());
    throttle->WaitEnds();
}

TEST_F(Repaints, ARepaintHeldWhenTheThrottleGoesComesAllTheSame) {
    Change();
    Change();
    ASSERT_EQ(counter.repaints, 1);
    throttle.reset();
    ASSERT_TRUE(PumpUntil([&] { return counter.repaints == 2; }));
    // Without the throttle nothing is held.
    Change();
    EXPECT_EQ(counter.repaints, 3);
}
