#include "main_window/connect_form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main_window/global_variables.h"
#include "main_window/motion_control_programm_test.h"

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
