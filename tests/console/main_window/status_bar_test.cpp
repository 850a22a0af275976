// The status bar's panels on their own.
#include "main_window/status_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <map>

#include "platform/event_wait.h"

namespace {

// Counts the paint events of the widgets it watches.
struct PaintCounter : QObject {
    // Paint events counted per watched widget. Returning false passes every event on, so counting
    // never suppresses a paint.
    std::map<QObject*, int> paints;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints[watched];
        return false;
    }
};

}  // namespace

TEST(StatusPanels, ANewTextOfAFixedWidthPanelRepaintsThatPanelAloneAndMovesNothing) {
    QMainWindow window;
    auto* bar = new QStatusBar;
    window.setStatusBar(bar);
    StatusPanels panels(*bar);
    panels.Initialise();
    window.resize(1260, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Pending layout and paint events are handled first, so the geometries recorded below are the
    // settled ones.
    ProcessPendingEvents();

    std::vector<QRect> before;
    for (int i = 1; i <= 8; ++i) before.push_back(panels.Panel(i)->geometry());
    // The first texts fix the panels' heights: the bar lays out once more.
    panels.SetText(4, QStringLiteral("Send Status: Send Complete"));
    panels.SetText(6, QStringLiteral("(FC16) Response Time:  0 [ms]"));
    ProcessPendingEvents();

    PaintCounter counter;
    // The filters are installed only after the first texts have settled the layout. From here on,
    // only repaints caused by the changing texts are counted.
    for (int i = 1; i <= 8; ++i) panels.Panel(i)->installEventFilter(&counter);
    // The send status and the response time, several times per request.
    for (const char* text : {"Send Status: In Progress", "Send Status: Send Complete",
                             "Send Status: Response Arrived"}) {
        panels.SetText(4, QString::fromLatin1(text));
        panels.SetText(6, QStringLiteral("(FC16) Response Time:  12 [ms]"));
        ProcessPendingEvents();
    }
    EXPECT_EQ(panels.Panel(4)->text(), "Send Status: Response Arrived");
    EXPECT_GT(counter.paints[panels.Panel(4)], 0);
    // Panel 6 is left out because its text is also set in each pass. Every other panel must stay
    // unpainted and unmoved.
    for (int i : {1, 2, 3, 5, 7, 8}) EXPECT_EQ(counter.paints[panels.Panel(i)], 0) << i;
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(panels.Panel(i)->geometry(), before[i - 1]) << i;
}

TEST(SendReadyFlag, TheButtonAndTheEntryTakeTheFlag) {
    QPushButton Send_Button;
    QAction mnu_SendCommand(nullptr);
    QPushButton zeroLP;
    QPushButton zeroEP;
    QPushButton currentValues;
    QPushButton pollingSwitch;
    const bool runInProgress = false;
    CommandButtonLock lock(Send_Button, mnu_SendCommand, zeroLP, zeroEP, currentValues,
                           pollingSwitch, runInProgress);
    // A new lock starts not ready.
    EXPECT_FALSE(lock.Ready());
    for (bool ready : {true, false, true}) {
        // Ready without enabling anything, or awaiting a reply.
        if (ready) {
            lock.ReadyWithoutRelease();
        } else {
            lock.AwaitReply();
        }
        EXPECT_EQ(lock.Ready(), ready);
        // Both entries are first set to the opposite of the flag, so each following call's effect
        // can be seen.
        Send_Button.setEnabled(!ready);
        mnu_SendCommand.setEnabled(!ready);
        lock.SendFollowsReadyFlag();
        EXPECT_EQ(Send_Button.isEnabled(), ready);
        EXPECT_EQ(mnu_SendCommand.isEnabled(), !ready);  // the pointer moves over the button only
        // This call makes both the button and the menu entry follow the flag.
        lock.SendEntriesFollowReadyFlag();
        EXPECT_EQ(Send_Button.isEnabled(), ready);
        EXPECT_EQ(mnu_SendCommand.isEnabled(), ready);
    }
}
