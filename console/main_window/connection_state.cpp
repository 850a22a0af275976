#include "main_window/connection_state.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "main_window/modbus_engine.h"
#include "main_window/position_poller.h"
#include "main_window/status_bar.h"
#include "platform/event_wait.h"
#include "platform/local_host.h"
#include "platform/message_service.h"
#include "platform/program.h"

namespace {

// The connect dialog's button.
enum class DialogButton {
    Leave,
    CaptionIfLoaded,   // "Connect", only on a dialog that is loaded
    Caption,           // "Connect", loading the dialog unseen if needed
    CaptionAndEnable,  // the same, and the button enabled
};

// The entries that work only while connected ("RunBatch" on the toolbar,
// "Run &Batch", "By Ethernert...", "Di&sconnect", the emergency stop) and
// "By COM Port", which works only while disconnected.
enum class Entries {
    Leave,
    ComPortOnly,  // only "By COM Port" enabled
    All,          // the five disabled, "By COM Port" enabled
};

// The steps of the disconnected state, in the order they are taken; each
// reason takes the steps its row names.
struct DisconnectSteps {
    DisconnectReason reason;
    const char* sendStatus = nullptr;  // status panel 4; nullptr: left as it is
    bool stopPollTimer = false;        // CurrentPositionTimer off, polling left on
    bool stopTimer1 = false;
    bool closeSocket = false;
    DialogButton dialogButton = DialogButton::Leave;
    bool toolbarCaption = false;      // "Connect" on the toolbar's first button
    const char* tcpStatus = nullptr;  // status panel 2, with bitmap 101 in panel 1
    bool windowCaption = false;       // "... Remote Host IP:  DISCONNECTED"
    Entries entries = Entries::Leave;
    bool pollingOff = false;        // polling switched off when it is on
    bool lockCommands = false;      // ShowDisableCommandButton, the buttons not ready
    bool valuesNotCurrent = false;  // the value boxes greyed until the next position reply
};

constexpr const char* kDisconnected = "TCP/IP Status: Disconnected";

using R = DisconnectReason;
using D = DialogButton;
using E = Entries;
// clang-format off
constexpr DisconnectSteps kDisconnectSteps[] = {
    {.reason = R::AtLoad,
     .dialogButton = D::CaptionAndEnable,
     .tcpStatus = "TCP/IP - Status: Disconnected", .windowCaption = true,
     .entries = E::All},
    {.reason = R::ControllerClosed,
     .stopPollTimer = true, .stopTimer1 = true, .closeSocket = true,
     .dialogButton = D::Caption, .toolbarCaption = true,
     .tcpStatus = " Remote Disconnected", .valuesNotCurrent = true},
    {.reason = R::SocketError,
     .sendStatus = kSocketErrorStatus, .stopTimer1 = true, .closeSocket = true,
     .dialogButton = D::Caption, .toolbarCaption = true,
     .tcpStatus = kDisconnected, .windowCaption = true,
     .entries = E::All, .pollingOff = true, .lockCommands = true, .valuesNotCurrent = true},
    {.reason = R::ToolbarDisconnect,
     .stopTimer1 = true, .closeSocket = true,
     .dialogButton = D::Caption, .toolbarCaption = true,
     .tcpStatus = kDisconnected, .windowCaption = true,
     .entries = E::All, .pollingOff = true, .lockCommands = true, .valuesNotCurrent = true},
    {.reason = R::ToolbarConnectFailed,
     .closeSocket = true,
     .tcpStatus = kDisconnected, .windowCaption = true,
     .entries = E::ComPortOnly},
    {.reason = R::DialogDisconnect,
     .stopTimer1 = true, .closeSocket = true,
     .dialogButton = D::Caption, .toolbarCaption = true,
     .tcpStatus = kDisconnected, .windowCaption = true,
     .entries = E::All, .pollingOff = true, .lockCommands = true, .valuesNotCurrent = true},
    {.reason = R::DialogConnectFailed,
     .closeSocket = true,
     .dialogButton = D::CaptionIfLoaded,
     .tcpStatus = kDisconnected, .windowCaption = true,
     .entries = E::All, .pollingOff = true, .lockCommands = true},
};
// clang-format on

constexpr bool EveryReasonHasItsRow() {
    int i = 0;
    for (const DisconnectSteps& row : kDisconnectSteps)
        if (static_cast<int>(row.reason) != i++ || !row.tcpStatus) return false;
    return i == static_cast<int>(DisconnectReason::DialogConnectFailed) + 1;
}
static_assert(EveryReasonHasItsRow(),
              "one row per reason, in the order of the enum, each with its panel-2 text");

QString WindowCaption(const QString& remote) {
    return ConnectionCaption(LocalHostName(), LocalIP(), remote);
}

}  // namespace

void ShowNotConnected() {
    MsgBox(QStringLiteral("Not connected to the NX-K4720B!"), MsgButtons::Ok, MsgIcon::Exclamation,
           QStringLiteral("No Connection"));
}

QString ConnectionCaption(const QString& hostName, const QString& localIP, const QString& remote) {
    return QStringLiteral("Drivix - Client host name: ") + hostName + QStringLiteral(";   IP: ") +
           localIP + QStringLiteral(";        Remote Host IP: ") + remote;
}

ConnectionState::ConnectionState(Controls controls, Peers peers)
    : c_(controls), p_(std::move(peers)) {}

// ---- The two states ---------------------------------------------------------------

void ConnectionState::ApplyConnected() {
    c_.status.SetText(2, QStringLiteral("TCP/IP Status: Connected"));
    c_.status.ShowBitmap(102);
    c_.status.SetText(4, QStringLiteral("Send Status: Ready"));
    p_.connectForm(true)->ShowConnected(true);
    c_.toolbarConnect.setText(QStringLiteral("Disconnect"));
    RunBatchFollowsRun();
    c_.mnu_ByEthernet.setEnabled(true);
    c_.mnu_Disconnect.setEnabled(true);
    c_.cmdEmgStop.setEnabled(true);
    c_.mnu_ByCOMport.setEnabled(false);
    c_.window.setWindowTitle(WindowCaption(p_.engine.RemoteHostIP()));
    p_.commandButtons.Release();
    p_.setNetworkSetupStatus(QStringLiteral("Setup OK!"));
    p_.poller.ResumeAfterConnect();
}

void ConnectionState::ApplyDisconnected(DisconnectReason reason) {
    const DisconnectSteps& steps = kDisconnectSteps[static_cast<int>(reason)];
    if (steps.sendStatus) c_.status.SetText(4, QString::fromLatin1(steps.sendStatus));
    if (steps.stopPollTimer) p_.poller.StopTimer();
    if (steps.stopTimer1) c_.Timer1.stop();
    if (steps.closeSocket) p_.engine.Close();
    if (steps.dialogButton != DialogButton::Leave) {
        const bool load = steps.dialogButton != DialogButton::CaptionIfLoaded;
        if (ConnectForm* dialog = p_.connectForm(load)) {
            if (steps.dialogButton == DialogButton::CaptionAndEnable) dialog->EnableButton();
            dialog->ShowConnected(false);
        }
    }
    if (steps.toolbarCaption) c_.toolbarConnect.setText(QStringLiteral("Connect"));
    c_.status.SetText(2, QString::fromLatin1(steps.tcpStatus));
    c_.status.ShowBitmap(101);
    if (steps.windowCaption)
        c_.window.setWindowTitle(WindowCaption(QStringLiteral(" DISCONNECTED")));
    if (steps.entries == Entries::All) {
        c_.toolbarRunBatch.setEnabled(false);
        c_.mnu_RunBatch.setEnabled(false);
        c_.cmdEmgStop.setEnabled(false);
        c_.mnu_ByEthernet.setEnabled(false);
        c_.mnu_Disconnect.setEnabled(false);
    }
    if (steps.entries != Entries::Leave) c_.mnu_ByCOMport.setEnabled(true);
    if (steps.pollingOff) p_.poller.SwitchOff();
    if (steps.lockCommands) p_.commandButtons.LockNotReady();
    if (steps.valuesNotCurrent) p_.poller.ShowValuesNotCurrent();
}

void ConnectionState::RunBatchFollowsRun() {
    const bool enabled = p_.engine.Connected() && !p_.commandButtons.RunInProgress();
    c_.toolbarRunBatch.setEnabled(enabled);
    c_.mnu_RunBatch.setEnabled(enabled);
}

// ---- The socket's events --------------------------------------------------------------

void ConnectionState::ControllerClosed() {
    ApplyDisconnected(DisconnectReason::ControllerClosed);
}

void ConnectionState::SocketError() {
    ApplyDisconnected(DisconnectReason::SocketError);
    // Not while the program is ending.
    if (ProgramEnding()) return;
    const MsgAnswer answer = MsgBox(
        QStringLiteral(" Error!\r\nNo connection! Do you want to reconnect?"), MsgButtons::YesNo);
    if (answer == MsgAnswer::Yes && !ProgramEnding()) p_.connectForm(true)->ConnectDisconnect();
}

// ---- Connecting -----------------------------------------------------------------------

bool ConnectionState::IsConnected() const {
    return p_.engine.Connected();
}

bool ConnectionState::BeginConnectOrDisconnect() {
    // A second request while an attempt is still waiting is ignored.
    if (p_.engine.ConnectPending()) return false;
    c_.status.SetText(6, QString());
    p_.poller.StopTimer();
    return true;
}

ConnectResult ConnectionState::ConnectAndWait(const QString& address, int32_t waitMs,
                                              const std::function<void(bool)>& setButtonEnabled) {
    setButtonEnabled(false);
    p_.engine.StartConnect(address);
    if (!WaitMilliseconds(waitMs)) return ConnectResult::ProgramEnding;
    setButtonEnabled(true);
    // When connected, the socket's connect event has applied, or will apply,
    // the connected state.
    return p_.engine.Connected() ? ConnectResult::Connected : ConnectResult::NotConnected;
}

void ConnectionState::DisconnectFromDialog() {
    ApplyDisconnected(DisconnectReason::DialogDisconnect);
}

void ConnectionState::DialogConnectFailed() {
    ApplyDisconnected(DisconnectReason::DialogConnectFailed);
}

void ConnectionState::ToolbarConnect() {
    if (!BeginConnectOrDisconnect()) return;
    if (IsConnected()) return;
    const QString address = p_.connectForm(true)->ServerAddress();
    const auto button = [this](bool enabled) { c_.toolbarConnect.setEnabled(enabled); };
    if (ConnectAndWait(address, p_.ConnectionTimeout, button) == ConnectResult::NotConnected)
        ApplyDisconnected(DisconnectReason::ToolbarConnectFailed);
}

void ConnectionState::ToolbarDisconnect() {
    ApplyDisconnected(DisconnectReason::ToolbarDisconnect);
}
