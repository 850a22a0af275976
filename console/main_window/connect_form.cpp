#include "main_window/connect_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "main_window/main_window.h"
#include "state/global_variables.h"

namespace {

constexpr int kEnter = 13;
// The dialog's own wait for the connection; the time-out setting does not
// apply to it.
constexpr int32_t kConnectWaitMs = 1000;

// Runs an action of the dialog once the event that asked for it has been
// delivered: the action waits while events are delivered, and the dialog may
// be closed (and discarded) meanwhile, so no control of it may be on the
// call stack below the wait.
template <class Action>
void RunAfterEvent(ConnectForm* form, Action action) {
    QMetaObject::invokeMethod(
        qApp,
        [form = QPointer<ConnectForm>(form), action] {
            if (form) action(*form);
        },
        Qt::QueuedConnection);
}

}  // namespace

ConnectForm::ConnectForm() {
    setObjectName(QStringLiteral("ConnectForm"));
    setWindowTitle(QStringLiteral("Connect"));

    Frame1 = new QGroupBox(QStringLiteral("Connect To NX-K4720B Module:"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ServerIPLabel = new QLabel(QStringLiteral("Server IP :"), Frame1);
    ServerIPLabel->setObjectName(QStringLiteral("ServerIPLabel"));
    ServeripText = new QLineEdit(QStringLiteral("192.168.0.16"), Frame1);
    ServeripText->setObjectName(QStringLiteral("ServeripText"));
    cmdConnectDisconnect = new QPushButton(QStringLiteral("Connect"), Frame1);
    cmdConnectDisconnect->setObjectName(QStringLiteral("cmdConnectDisconnect"));

    auto* row = new QHBoxLayout(Frame1);
    row->addWidget(ServerIPLabel);
    row->addWidget(ServeripText, 1);
    row->addWidget(cmdConnectDisconnect);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    resize(420, 100);

    connect(cmdConnectDisconnect, &QPushButton::clicked, this, [this] {
        RunAfterEvent(this, [](ConnectForm& f) { f.cmdConnectDisconnect_Click(); });
    });
    ServeripText->installEventFilter(this);
}

void ConnectForm::Form_Load() {
    ServeripText->setText(Globals().ServerIP);
    const MotionControlProgrammTest* main = MotionControlProgrammTest::Instance();
    const bool connected =
        main && main->Winsock1State() == MotionControlProgrammTest::kSocketConnected;
    cmdConnectDisconnect->setText(connected ? QStringLiteral("Disconnect")
                                            : QStringLiteral("Connect"));
}

void ConnectForm::Form_Unload() {
    Globals().ServerIP = ServeripText->text();
}

bool ConnectForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ServeripText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        int keyAscii = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            keyAscii = kEnter;
        else if (!key->text().isEmpty())
            keyAscii = key->text().at(0).unicode();
        if (keyAscii != 0)
            RunAfterEvent(this, [keyAscii](ConnectForm& f) { f.ServeripText_KeyPress(keyAscii); });
    }
    // Every key also reaches the text box.
    return Form::eventFilter(watched, event);
}

void ConnectForm::cmdConnectDisconnect_Click() {
    ConnectDisconnect();
}

void ConnectForm::ServeripText_KeyPress(int KeyAscii) {
    if (KeyAscii == kEnter) ConnectDisconnect();
}

void ConnectForm::ConnectDisconnect() {
    MotionControlProgrammTest* main = MotionControlProgrammTest::Instance();
    if (!main) return;
    // A second request while an attempt is still waiting is ignored.
    if (main->Winsock1ConnectPending()) return;

    // 1.
    if (QLabel* panel = main->StatusPanel(6)) panel->clear();
    main->CurrentPositionTimer->stop();

    const auto showDisconnected = [main] {
        main->DisableConnectedEntries();
        if (main->TimerSwitchButton->text() == QLatin1String("Disable"))
            main->TimerSwitchButton_Click();
        main->ShowDisableCommandButton();
        main->EnableSendButton = false;
    };

    // 2. Disconnect; the dialog stays as it is.
    if (main->Winsock1State() == MotionControlProgrammTest::kSocketConnected) {
        main->CloseWinsock1();
        cmdConnectDisconnect->setText(QStringLiteral("Connect"));
        main->ToolbarButton(QStringLiteral("ConnectDisconnect"))
            ->setText(QStringLiteral("Connect"));
        main->ShowDisconnectedStatus();
        main->Timer1->stop();
        showDisconnected();
        return;
    }

    // 3. Connect.
    cmdConnectDisconnect->setEnabled(false);
    main->StartWinsock1Connect(ServeripText->text());
    QPointer<ConnectForm> self(this);
    if (!main->TimeDelay(kConnectWaitMs)) return;
    // The operator may have closed the dialog during the wait.
    if (self) self->cmdConnectDisconnect->setEnabled(true);
    if (main->Winsock1State() == MotionControlProgrammTest::kSocketConnected) {
        // The connect event has applied the connected state; the unload
        // copies the address into ServerIP.
        Forms::Unload<ConnectForm>();
        return;
    }
    main->CloseWinsock1();
    if (self) self->cmdConnectDisconnect->setText(QStringLiteral("Connect"));
    main->ShowDisconnectedStatus();
    showDisconnected();
}
