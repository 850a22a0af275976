// The toolbar's caption -> action table, and the menu and button handlers
// on their own: Send, the Run menu, "&Graph", "Run &Batch", "E&xit".
#include "main_window/menus_toolbar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "main_window/status_bar.h"
#include "scripted_messages.h"
#include "sending/frame_sender.h"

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

namespace {

// A sender that sends nothing; it tells whether a request is left open and
// the id the next request takes.
class OpenRequestSender final : public FrameSender {
  public:
    bool open = false;
    int16_t nextId = 1;
    bool Connected() const override { return true; }
    int16_t TransactionId() const override { return nextId; }
    bool Outstanding() const override { return open; }
    bool PollOpen() const override { return false; }
    SendOutcome Send(FunctionCode, const QByteArray&) override { return SendOutcome::NotConnected; }
    SendOutcome Poll(const QByteArray&) override { return SendOutcome::NotConnected; }
    void ExpectSettingsReply(int16_t) override {}
};

// What the panel's Send uses: the poll timer, the flags, the batch mode,
// the command buttons and their lock, the sender.
struct PanelSendScene {
    QTimer CurrentPositionTimer;
    bool PollingFlag = false;
    bool SendBtnflg = false;
    bool RunBatchInProc = false;
    bool BatchEndPending = false;
    BatchMode batch{RunBatchInProc, BatchEndPending};
    QPushButton Send_Button;
    QAction mnu_SendCommand{nullptr};
    QPushButton LP_To_ZERO_Button;
    QPushButton EP_To_ZERO_Button;
    QPushButton CurrentValuesButton;
    QPushButton TimerSwitchButton{QStringLiteral("Enable")};
    bool RunInProgress = false;
    CommandButtonLock commandButtons{Send_Button,       mnu_SendCommand,     LP_To_ZERO_Button,
                                     EP_To_ZERO_Button, CurrentValuesButton, TimerSwitchButton,
                                     RunInProgress};
    OpenRequestSender sender;

    PanelSendPeers Peers() {
        return {CurrentPositionTimer, PollingFlag, SendBtnflg, batch, commandButtons, sender};
    }
};

}  // namespace

TEST(SendPanelCommand, StopsThePollMarksTheSendInteractiveThenDispatchesOnce) {
    PanelSendScene scene;
    scene.CurrentPositionTimer.start(1000);
    scene.commandButtons.Release();
    scene.RunBatchInProc = true;
    int dispatched = 0;
    SendPanelCommand(scene.Peers(), [&] {
        ++dispatched;
        // Everything is set before the command goes out.
        EXPECT_FALSE(scene.CurrentPositionTimer.isActive());
        EXPECT_FALSE(scene.commandButtons.Ready());
        EXPECT_TRUE(scene.SendBtnflg);
        EXPECT_FALSE(scene.RunBatchInProc);
        scene.sender.open = true;
        return SendResult::Sent;
    });
    EXPECT_EQ(dispatched, 1);
}

TEST(SendPanelCommand, NothingWhileABatchRunIsInProgress) {
    PanelSendScene scene;
    scene.CurrentPositionTimer.start(1000);
    scene.commandButtons.Release();
    scene.RunInProgress = true;
    int dispatched = 0;
    SendPanelCommand(scene.Peers(), [&] {
        ++dispatched;
        return SendResult::Sent;
    });
    EXPECT_EQ(dispatched, 0);
    EXPECT_TRUE(scene.CurrentPositionTimer.isActive());
    EXPECT_TRUE(scene.commandButtons.Ready());
    EXPECT_FALSE(scene.SendBtnflg);
}

// A Send that put a request on the wire waits for its reply, or its reply's
// handler has released the buttons; one that put nothing on the wire (a road
// that refused, or sent through the device library) gets no reply, even
// while another request (a position query) is open: the buttons are
// released, the send is not the panel's, and the poll goes on while polling
// is on; one whose road found no connection says so and leaves the buttons
// ready without enabling them.
TEST(SendPanelCommand, ASendThatPutsNothingOnTheWireLeavesTheButtonsReady) {
    struct Case {
        const char* name;
        SendResult result;
        bool onTheWire;  // the dispatch put a request on the wire
        bool open;       // a request is open afterwards
        bool pollingFlag;
        QStringList shown;
        bool ready;        // afterwards
        bool sendBtnflg;   // afterwards, having been false
        bool polling;      // the poll timer runs afterwards
        bool sendEnabled;  // the Send button, disabled before
    };
    const Case cases[] = {
        {"sent, awaiting its reply",
         SendResult::Sent,
         true,
         true,
         true,
         {},
         false,
         true,
         false,
         false},
        {"sent through the device library",
         SendResult::Sent,
         false,
         false,
         false,
         {},
         true,
         false,
         false,
         true},
        {"refused", SendResult::Refused, false, false, false, {}, true, false, false, true},
        {"refused while polling",
         SendResult::Refused,
         false,
         false,
         true,
         {},
         true,
         false,
         true,
         true},
        {"refused while a position query is open",
         SendResult::Refused,
         false,
         true,
         true,
         {},
         true,
         false,
         true,
         true},
        {"not connected",
         SendResult::NotConnected,
         false,
         false,
         true,
         {"Not connected to the NX-K4720B!"},
         true,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        PanelSendScene scene;
        scene.PollingFlag = c.pollingFlag;
        scene.sender.open = c.open;
        scene.Send_Button.setEnabled(false);
        SendPanelCommand(scene.Peers(), [&] {
            if (c.onTheWire) ++scene.sender.nextId;
            return c.result;
        });
        EXPECT_EQ(messages.texts(), c.shown);
        EXPECT_EQ(scene.commandButtons.Ready(), c.ready);
        EXPECT_EQ(scene.SendBtnflg, c.sendBtnflg);
        EXPECT_EQ(scene.CurrentPositionTimer.isActive(), c.polling);
        EXPECT_EQ(scene.Send_Button.isEnabled(), c.sendEnabled);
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
