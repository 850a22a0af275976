// The console's connection to the controller: Winsock1's events, the
// toolbar's connect and disconnect, and the captions, status-bar panels,
// menus and buttons that follow the connection. Also wires the timer and
// button events of the request engine.
#include <QLabel>
#include <QMetaObject>

#include "aux_windows/nx_k4720b_set_form.h"
#include "main_window/connect_form.h"
#include "main_window/main_window.h"
#include "main_window/resource_images.h"
#include "platform/controller_address.h"
#include "platform/local_host.h"
#include "platform/message_service.h"
#include "platform/program.h"
#include "platform/window_registry.h"

namespace {

// A null panel is skipped, so callers can pass StatusPanel's result directly without checking it.
void SetPanel(QLabel* panel, const QString& text) {
    if (panel) panel->setText(text);
}

// The caption of the dialog's button and of the toolbar's first button.
void SetConnectCaptions(MotionControlProgrammTest& w, const QString& caption) {
    // The dialog's button and the toolbar's first button always get the same caption, so the two
    // never disagree about the connection.
    Forms::Get<ConnectForm>().cmdConnectDisconnect->setText(caption);
    w.ToolbarButton(QStringLiteral("ConnectDisconnect"))->setText(caption);
}

}  // namespace

// Each connect adds another handler, so this must run once; a second call would make every socket
// and timer event run its handler twice.
void MotionControlProgrammTest::WireEvents() {
    connect(Winsock1, &QAbstractSocket::connected, this,
            &MotionControlProgrammTest::Winsock1_Connect);
    connect(Winsock1, &QAbstractSocket::disconnected, this, [this] {
        // Our own close raises no close event; after an error the error
        // event speaks for the connection.
        if (closingWinsock1_ || errorReported_) return;
        Winsock1_Close();
    });
    connect(Winsock1, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) {
                // The controller closing the connection is the close event.
                if (closingWinsock1_ || error == QAbstractSocket::RemoteHostClosedError) return;
                ReportWinsock1Error();
            });
    connect(Winsock1, &QIODevice::readyRead, this, &MotionControlProgrammTest::OnWinsock1ReadyRead);
    // Each chunk written shows "In Progress"; once the write buffer is empty (bytesToWrite 0),
    // "Send Complete" follows in the same call.
    connect(Winsock1, &QIODevice::bytesWritten, this, [this] {
        Winsock1_SendProgress();
        if (Winsock1->bytesToWrite() == 0) Winsock1_SendComplete();
    });
    connect(Timer1, &QTimer::timeout, this, &MotionControlProgrammTest::Timer1_Timer);
    connect(TimerSwitchButton, &QPushButton::clicked, this,
            &MotionControlProgrammTest::TimerSwitchButton_Click);
}

// ---- The socket --------------------------------------------------------------------

bool MotionControlProgrammTest::Winsock1ConnectPending() const {
    // Only host lookup and connecting count as pending; connected, closing and unconnected sockets
    // do not.
    const auto state = Winsock1->state();
    return state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState;
}

// Any open or pending socket is closed first, so a new attempt never shares a socket life with an
// old one. If ControllerAddress yields no address, no connect starts; the caller's wait then ends
// still unconnected.
void MotionControlProgrammTest::StartWinsock1Connect(const QString& address) {
    if (Winsock1->state() != QAbstractSocket::UnconnectedState) CloseWinsock1();
    ++winsockGeneration_;
    framer_.Clear();
    if (const std::optional<QHostAddress> host = ControllerAddress(address))
        Winsock1->connectToHost(*host, ModbusPort());
}

// closingWinsock1_ is true only for the abort, so the disconnected and error signals that abort
// raises synchronously are ignored by the handlers in WireEvents. The generation bump turns any
// queued error report into a stale one.
void MotionControlProgrammTest::CloseWinsock1() {
    ++winsockGeneration_;
    closingWinsock1_ = true;
    Winsock1->abort();
    closingWinsock1_ = false;
    framer_.Clear();
}

// At most one report is queued at a time. While it waits, errorReported_ also silences the
// disconnected handler. Example: an error followed by a disconnect in one burst gives one
// Winsock1_Error and no Winsock1_Close.
void MotionControlProgrammTest::ReportWinsock1Error() {
    if (errorReported_) return;
    errorReported_ = true;
    // The generation is captured now. A CloseWinsock1 or StartWinsock1Connect before delivery
    // moves it on, and the queued call then only clears the flag.
    const uint64_t life = winsockGeneration_;
    QMetaObject::invokeMethod(
        this,
        [this, life] {
            errorReported_ = false;
            // A socket closed or restarted since belongs to another life.
            if (life == winsockGeneration_) Winsock1_Error();
        },
        Qt::QueuedConnection);
}

// ---- Connected and disconnected state -------------------------------------------------

void MotionControlProgrammTest::SetStatusBitmap(int id) {
    // statusBitmap_ changes only when panel 1 exists, so it holds the bitmap actually on screen.
    if (QLabel* panel = StatusPanel(1)) {
        panel->setPixmap(ResourceBitmap(id));
        statusBitmap_ = id;
    }
}

void MotionControlProgrammTest::ShowDisconnectedStatus() {
    SetPanel(StatusPanel(2), QStringLiteral("TCP/IP Status: Disconnected"));
    SetStatusBitmap(101);
    setWindowTitle(DisconnectedCaption());
}

void MotionControlProgrammTest::DisableConnectedEntries() {
    ToolbarButton(QStringLiteral("RunBatch"))->setEnabled(false);
    mnu_RunBatch->setEnabled(false);
    cmdEmgStop->setEnabled(false);
    mnu_ByEthernet->setEnabled(false);
    mnu_Disconnect->setEnabled(false);
    // "By COM Port" is the reverse of the other entries: it is enabled while disconnected.
    mnu_ByCOMport->menuAction()->setEnabled(true);
}

// ---- Winsock1's events -------------------------------------------------------------------

void MotionControlProgrammTest::Winsock1_Connect() {
    // Bytes left from a previous socket life are dropped, so they cannot prefix the first reply on
    // this connection.
    framer_.Clear();
    // 1.
    SetPanel(StatusPanel(2), QStringLiteral("TCP/IP Status: Connected"));
    SetStatusBitmap(102);
    SetPanel(StatusPanel(4), QStringLiteral("Send Status: Ready"));
    // 2.
    SetConnectCaptions(*this, QStringLiteral("Disconnect"));
    // 3.
    ToolbarButton(QStringLiteral("RunBatch"))->setEnabled(true);
    mnu_RunBatch->setEnabled(true);
    mnu_ByEthernet->setEnabled(true);
    mnu_Disconnect->setEnabled(true);
    cmdEmgStop->setEnabled(true);
    mnu_ByCOMport->menuAction()->setEnabled(false);
    // 4.
    setWindowTitle(QStringLiteral("Drivix - Client host name: ") + LocalHostName() +
                   QStringLiteral(";   IP: ") + LocalIP() +
                   QStringLiteral(";        Remote Host IP: ") +
                   Winsock1->peerAddress().toString());
    // 5.
    ShowEnableCommandButton();
    // 6.
    Forms::Get<NX_K4720B_SetForm>().lblSetStatus->setText(QStringLiteral("Setup OK!"));
    // 7. Polling that was on resumes.
    if (PollingFlag) {
        CurrentPositionTimer->start();
        TimerSwitchButton->setText(QStringLiteral("Disable"));
    }
}

void MotionControlProgrammTest::Winsock1_Close() {
    // Both timers stop before the socket closes, so no tick runs against a socket that is going
    // away.
    CurrentPositionTimer->stop();
    Timer1->stop();
    CloseWinsock1();
    SetConnectCaptions(*this, QStringLiteral("Connect"));
    SetPanel(StatusPanel(2), QStringLiteral(" Remote Disconnected"));
    SetStatusBitmap(101);
    // Menus, caption and PollingFlag stay: a later connect resumes polling.
}

void MotionControlProgrammTest::Winsock1_Error() {
    // 1.
    SetPanel(StatusPanel(4), QStringLiteral("Send Status: Socket Error"));
    // The socket is closed before the message box opens. A Yes answer then starts from an
    // unconnected socket, and no further event of this socket life can arrive while the box is up.
    CloseWinsock1();
    // 2. and 3.
    SetConnectCaptions(*this, QStringLiteral("Connect"));
    ShowDisconnectedStatus();
    // 4.
    Timer1->stop();
    DisableConnectedEntries();
    // 5.
    if (TimerSwitchButton->text() == QLatin1String("Disable")) TimerSwitchButton_Click();
    // 6.
    ShowDisableCommandButton();
    EnableSendButton = false;
    // 7. Not while the program is ending.
    if (ProgramEnding()) return;
    const MsgAnswer answer = MsgBox(
        QStringLiteral(" Error!\r\nNo connection! Do you want to reconnect?"), MsgButtons::YesNo);
    // ProgramEnding is checked again because the program can begin ending while the modal box is
    // open. On Yes, the dialog connects to the address in its own box.
    if (answer == MsgAnswer::Yes && !ProgramEnding()) Forms::Get<ConnectForm>().ConnectDisconnect();
}

void MotionControlProgrammTest::Winsock1_SendProgress() {
    SetPanel(StatusPanel(4), QStringLiteral("Send Status: In Progress"));
}

void MotionControlProgrammTest::Winsock1_SendComplete() {
    SetPanel(StatusPanel(4), QStringLiteral("Send Status: Send Complete"));
}

// ---- The toolbar's connect and disconnect ----------------------------------------------

void MotionControlProgrammTest::Toolbar1_Connect() {
    // A second request while an attempt is still waiting is ignored.
    if (Winsock1ConnectPending()) return;
    // Panel 6 is cleared and the poll timer stopped even when the socket is already connected,
    // which makes the click end there.
    SetPanel(StatusPanel(6), QString());
    CurrentPositionTimer->stop();
    if (Winsock1State() == kSocketConnected) return;

    QAction* button = ToolbarButton(QStringLiteral("ConnectDisconnect"));
    button->setEnabled(false);
    StartWinsock1Connect(Forms::Get<ConnectForm>().ServeripText->text());
    // TimeDelay runs for ConnectionTimeout; the connect event can run during it. On a false
    // return, the method stops before any further step.
    if (!TimeDelay(ConnectionTimeout)) return;
    button->setEnabled(true);
    // The connect event has applied, or will apply, the connected state.
    if (Winsock1State() == kSocketConnected) return;

    // Only the socket, the status panels, the caption and "By COM Port" change here; the other
    // connected-only entries keep their state.
    CloseWinsock1();
    ShowDisconnectedStatus();
    mnu_ByCOMport->menuAction()->setEnabled(true);
}

void MotionControlProgrammTest::Toolbar1_Disconnect() {
    // CloseWinsock1 raises no close or error handling of its own, so the disconnected state below
    // is applied exactly once, by this method.
    CloseWinsock1();
    Timer1->stop();
    SetConnectCaptions(*this, QStringLiteral("Connect"));
    ShowDisconnectedStatus();
    DisableConnectedEntries();
    EnableSendButton = false;
    if (TimerSwitchButton->text() == QLatin1String("Disable")) TimerSwitchButton_Click();
    ShowDisableCommandButton();
}
