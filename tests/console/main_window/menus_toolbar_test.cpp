// The toolbar's caption -> action table, and the menu and button handlers
// on their own: Send, the Run menu, "&Graph", "Run &Batch", "E&xit".
#include "main_window/menus_toolbar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "scripted_messages.h"

TEST(Toolbar, EachCaptionSelectsItsCommandExactly) {
    const std::pair<const char*, ToolbarCommand> captions[] = {
        {"Open Batch", ToolbarCommand::OpenBatch},   {"Save Batch", ToolbarCommand::SaveBatch},
        {"Connect", ToolbarCommand::Connect},        {"Disconnect", ToolbarCommand::Disconnect},
        {"Create MP", ToolbarCommand::CreateMP},     {"Run Batch", ToolbarCommand::RunBatch},
        {"Call MP", ToolbarCommand::CallMP},         {"Exit  ", ToolbarCommand::Exit},
        {"FLine Table", ToolbarCommand::FLineTable},
    };
    for (const auto& [caption, command] : captions)
        EXPECT_EQ(ToolbarCommandOf(QString::fromLatin1(caption)), command) << caption;

    // Case and blanks count.
    for (const char* other : {"Exit", "Exit ", "Exit   ", "connect", "Connect ", " Connect",
                              "FLine table", "RunBatch", ""})
        EXPECT_EQ(ToolbarCommandOf(QString::fromLatin1(other)), std::nullopt) << other;
}

TEST(Toolbar, AClickRunsTheActionOfItsCommandAndNothingElse) {
    ToolbarDispatch toolbar;
    QStringList ran;
    toolbar.On(ToolbarCommand::Connect, [&] { ran << "connect"; });
    toolbar.On(ToolbarCommand::Exit, [&] { ran << "exit"; });
    for (const char* caption : {"Connect", "Open Batch", "Exit", "Exit  ", "Disconnect"})
        toolbar.ButtonClick(QString::fromLatin1(caption));
    EXPECT_EQ(ran, (QStringList{"connect", "exit"}));
}

TEST(SendPanelCommand, StopsThePollMarksTheSendInteractiveThenDispatchesOnce) {
    QTimer CurrentPositionTimer;
    CurrentPositionTimer.start(1000);
    bool EnableSendButton = true;
    bool SendBtnflg = false;
    bool RunBatchInProc = true;
    bool BatchEndPending = false;
    BatchMode batch(RunBatchInProc, BatchEndPending);
    int dispatched = 0;
    SendPanelCommand(CurrentPositionTimer, EnableSendButton, SendBtnflg, batch, [&] {
        ++dispatched;
        // Everything is set before the command goes out.
        EXPECT_FALSE(CurrentPositionTimer.isActive());
        EXPECT_FALSE(EnableSendButton);
        EXPECT_TRUE(SendBtnflg);
        EXPECT_FALSE(RunBatchInProc);
        return SendResult::Sent;
    });
    EXPECT_EQ(dispatched, 1);
}

TEST(SendPanelCommand, ARoadThatFoundNoConnectionSaysSoAndLeavesTheSendReady) {
    struct Case {
        SendResult result;
        QStringList shown;
        bool enableSendButton;  // afterwards
        bool sendBtnflg;        // afterwards, having been false
    };
    const Case cases[] = {
        {SendResult::Sent, {}, false, true},
        {SendResult::Refused, {}, false, true},
        {SendResult::NotConnected, {"Not connected to the NX-K4720B!"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        ScriptedMessages messages;
        QTimer CurrentPositionTimer;
        bool EnableSendButton = true;
        bool SendBtnflg = false;
        bool RunBatchInProc = false;
        bool BatchEndPending = false;
        BatchMode batch(RunBatchInProc, BatchEndPending);
        SendPanelCommand(CurrentPositionTimer, EnableSendButton, SendBtnflg, batch,
                         [&] { return c.result; });
        EXPECT_EQ(messages.texts(), c.shown);
        EXPECT_EQ(EnableSendButton, c.enableSendButton);
        EXPECT_EQ(SendBtnflg, c.sendBtnflg);
    }
}

TEST(GraphMenu, StartsPollingAt50MsOnlyWhenConnectedWithPollingOffAndTheSwitchEnabled) {
    struct Case {
        const char* name;
        bool connected;
        bool switchEnabled;
        const char* caption;
        bool starts;
    };
    const Case cases[] = {
        {"connected, polling off", true, true, "Enable", true},
        {"polling on", true, true, "Disable", false},
        {"disconnected", false, true, "Enable", false},
        {"switch disabled", true, false, "Enable", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton TimerSwitchButton(c.caption);
        TimerSwitchButton.setEnabled(c.switchEnabled);
        QLineEdit TextBox_TimeInterval("1000");
        QStringList steps;
        ShowGraphWithFastPolling([&] { steps << "show"; }, c.connected, TimerSwitchButton,
                                 TextBox_TimeInterval,
                                 [&] { steps << "switch " + TextBox_TimeInterval.text(); });
        EXPECT_EQ(steps, (c.starts ? QStringList{"show", "switch 50"} : QStringList{"show"}));
        EXPECT_EQ(TextBox_TimeInterval.text(), c.starts ? "50" : "1000");
    }
}

TEST(RunBatchEntries, SetSynchronousSendingBeforeTheRunAndNothingWithoutOne) {
    bool RunBatchInProc = false;
    bool BatchEndPending = true;
    BatchMode batch(RunBatchInProc, BatchEndPending);
    int runs = 0;
    RunBatch(false, true, batch, [&] {
        ++runs;
        EXPECT_TRUE(RunBatchInProc);
        EXPECT_FALSE(BatchEndPending);
    });
    EXPECT_EQ(runs, 1);

    RunBatchInProc = false;
    BatchEndPending = true;
    RunBatch(false, true, batch, {});
    EXPECT_FALSE(RunBatchInProc);
    EXPECT_TRUE(BatchEndPending);

    // A second start while a run is in progress.
    RunBatch(true, true, batch, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(RunBatchInProc);
    EXPECT_TRUE(BatchEndPending);
}

TEST(RunBatchEntries, WhileNotConnectedTheOperatorIsToldAndNothingRuns) {
    ScriptedMessages messages;
    bool RunBatchInProc = false;
    bool BatchEndPending = true;
    BatchMode batch(RunBatchInProc, BatchEndPending);
    int runs = 0;
    RunBatch(false, false, batch, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(RunBatchInProc);
    EXPECT_TRUE(BatchEndPending);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Not connected to the NX-K4720B!");
    EXPECT_EQ(messages.shown[0].title, "No Connection");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);

    // A run in progress: the second start stays silent.
    RunBatch(true, false, batch, [&] { ++runs; });
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(runs, 0);
}

TEST(ExitConsole, ClosesTheSocketThenTheWindowUnlessADownloadRuns) {
    QWidget window;
    window.show();
    QStringList steps;
    const auto closeSocket = [&] { steps << (window.isVisible() ? "socket" : "socket late"); };

    ExitConsole(true, closeSocket, window);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(window.isVisible());

    ExitConsole(false, closeSocket, window);
    EXPECT_EQ(steps, QStringList{"socket"});
    EXPECT_FALSE(window.isVisible());
}
