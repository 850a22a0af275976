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
        ASSERT_EQ(w->iTransactionID(), i + 1);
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
