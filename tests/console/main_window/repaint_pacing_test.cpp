// The main window repaints at the pace of the tick count, not of the
// exchanges: requests answered back to back on loopback repaint it at most
// once, and the state after the last one is painted once its time has come.
#include <QApplication>
#include <QTabWidget>

#include "engine_fixture.h"

using namespace engine_test;

namespace {

using test_support::RepaintCounter;

// Installed on the application: counts the paints of one widget and its
// children.
struct PaintCounter : QObject {
    QWidget* watched = nullptr;
    int paints = 0;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object->isWidgetType() &&
            (object == watched || watched->isAncestorOf(static_cast<QWidget*>(object))))
            ++paints;
        return false;
    }
};

class RepaintPacing : public EngineTest {};

}  // namespace

TEST_F(RepaintPacing, SendsAnsweredBackToBackRepaintTheWindowOnceAndTheLastStateAfterwards) {
    Connect();
    // The operator watches the function-code-16 logs.
    w->SSTab1->setCurrentWidget(w->FC16_RequestFlexGrid->parentWidget());
    PumpFor(50);
    TestClock clock(200000);
    RepaintCounter counter;
    w->installEventFilter(&counter);
    PaintCounter log;
    log.watched = w->FC16_RequestFlexGrid;
    qApp->installEventFilter(&log);
    const auto repaints = [&] { return counter.repaints; };

    for (int i = 1; i <= 20; ++i) {
        w->FC16_Send(Fc16Request(static_cast<uint16_t>(i), 1, 8000, {0x0A0A}));
        // Its reply handled: logged in row i.
        ASSERT_EQ(w->FC16_ResponseFlexGrid->textMatrix(i, 1), IdCell(static_cast<uint16_t>(i)));
    }
    ProcessPendingEvents();
    // One repaint at most, the first.
    EXPECT_LE(repaints(), 1);
    const int before = repaints();
    // The tick count stands still: nothing more, however long one waits.
    PumpFor(150);
    EXPECT_EQ(repaints(), before);
    const int paintsBefore = log.paints;

    // 100 ms later the window repaints, the log with its 20 rows included.
    clock.now += 100;
    ASSERT_TRUE(PumpUntil([&] { return repaints() > before; }));
    EXPECT_GT(log.paints, paintsBefore);
    EXPECT_EQ(w->FC16_RequestFlexGrid->textMatrix(20, 0), "20");
    EXPECT_TRUE(messages.shown.empty());
}

namespace {

// At each repaint of the window: whether the position logs show every
// request with its reply (a log holds its newest row + 3 rows).
struct PairedAtRepaint : QObject {
    const FlexGrid* requests = nullptr;
    const FlexGrid* replies = nullptr;
    int repaints = 0;
    int unpaired = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) {
            ++repaints;
            if (requests->rows() != replies->rows()) ++unpaired;
        }
        return false;
    }
};

}  // namespace

TEST_F(RepaintPacing, PositionQueriesRepaintTheWindowWithEachRequestAndItsReply) {
    Connect();
    w->SSTab1->setCurrentWidget(w->FC3_RequestFlexGrid->parentWidget());
    PumpFor(50);
    TestClock clock(300000);
    PairedAtRepaint paired;
    paired.requests = w->FC3_RequestFlexGrid;
    paired.replies = w->FC3_ResponseFlexGrid;
    w->installEventFilter(&paired);

    // A query every 50 ms, each answered 3 ms later: once they run, every
    // other reply brings the window's repaint, which then shows the query
    // with its reply. (The first query's request may be painted at once.)
    for (int i = 0; i < 21; ++i) {
        if (i == 1) paired.repaints = paired.unpaired = 0;
        clock.now += 50;
        fake.Push(fake::Behaviour::Delay(3));
        const uint16_t id = NextId();
        w->CurrentValuesButton_Click();
        ASSERT_TRUE(PumpUntil([&] { return LogRowOf(*w->FC3_ResponseFlexGrid, id) > 0; }));
        ProcessPendingEvents();
    }
    EXPECT_GE(paired.repaints, 9);
    EXPECT_EQ(paired.unpaired, 0);
    EXPECT_TRUE(messages.shown.empty());
}
