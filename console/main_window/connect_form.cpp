#include "main_window/connect_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "state/global_variables.h"

namespace {

constexpr int kEnter = 13;

// Runs an action of the dialog once the event that asked for it has been
// delivered: the action waits while events are delivered, and the dialog may
// be closed (and discarded) meanwhile, so no control of it may be on the
// call stack below the wait. A dialog unloaded meanwhile does nothing.
template <class Action>
void RunAfterEvent(ConnectForm* form, Action action) {
    QMetaObject::invokeMethod(
        qApp,
        [form = QPointer<ConnectForm>(form), action] {
            if (form && Forms::IfLoaded<ConnectForm>() == form) action(*form);
        },
        Qt::QueuedConnection);
}

}  // namespace

ConnectForm::ConnectForm(ConnectFormLink& link) : link_(link) {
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
    ShowConnected(link_.IsConnected());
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

QString ConnectForm::ServerAddress() const {
    return ServeripText->text();
}

void ConnectForm::ShowConnected(bool connected) {
    cmdConnectDisconnect->setText(connected ? QStringLiteral("Disconnect")
                                            : QStringLiteral("Connect"));
}

void ConnectForm::EnableButton() {
    cmdConnectDisconnect->setEnabled(true);
}

void ConnectForm::ConnectDisconnect() {
    if (!link_.BeginConnectOrDisconnect()) return;
    if (link_.IsConnected()) {
        // The dialog stays as it is.
        link_.DisconnectFromDialog();
        return;
    }
    // The operator may close the dialog during the wait.
    QPointer<ConnectForm> self(this);
    const auto button = [self](bool enabled) {
        if (self) self->cmdConnectDisconnect->setEnabled(enabled);
    };
    switch (link_.ConnectAndWait(ServeripText->text(), kConnectWaitMs, button)) {
        case ConnectResult::ProgramEnding:
            return;
        case ConnectResult::Connected:
            // The unload copies the address into ServerIP.
            Forms::Unload<ConnectForm>();
            return;
        case ConnectResult::NotConnected:
            link_.DialogConnectFailed();
            return;
    }
}
