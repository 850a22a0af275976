/*
 * A dialog that reads and writes the controller's IP, mask and gateway over a serial port. Get and
 * Set each take a PortClaim, open the port through SerialConsole, send one command and parse the
 * reply into bytes shown in three rows of octet boxes. busy_ covers a running exchange so that
 * closing and Exit are refused. A QPointer is checked after every call that can run events,
 * because the dialog may be deleted meanwhile. Form_Unload closes the port only if this dialog
 * opened it.
 */
#include "aux_windows/get_net_by_com_form.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "aux_windows/form_controls.h"
#include "aux_windows/help_for_get_net_by_com_form.h"
#include "aux_windows/serial_console.h"
#include "platform/message_service.h"
#include "sending/frame_sender.h"

namespace {

// Each box takes up to three characters and stores its position in the "Index" property.
QLineEdit* Octet(QWidget* parent, const char* name, int index) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setProperty("Index", index);
    box->setMaxLength(3);
    box->setFixedWidth(44);
    return box;
}

OctetTexts Texts(const std::array<QLineEdit*, 4>& boxes) {
    return {boxes[0]->text(), boxes[1]->text(), boxes[2]->text(), boxes[3]->text()};
}

void Fill(const std::array<QLineEdit*, 4>& boxes, const std::array<int, 4>& values) {
    for (int i = 0; i < 4; ++i) boxes[i]->setText(QString::number(values[i]));
}

// An all-zero reply means no setting was found, so Exchange reports that instead of success.
bool AnySet(const NetSettingBytes& bytes) {
    for (uint8_t b : bytes) {
        if (b != 0) return true;
    }
    return false;
}

const QString kWrongValues = QStringLiteral("Wrong Setting Values!");

}  // namespace

GetNetByComForm::GetNetByComForm(MSComm& port, const FrameSender& tcp) : port_(port), tcp_(tcp) {
    setObjectName(QStringLiteral("GetNetByComForm"));
    setWindowTitle(QStringLiteral("Network Setting By COM Port"));
    resize(520, 420);

    Combo1 = new ComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel(QStringLiteral("COM Port:"), this));
    portRow->addWidget(Combo1);
    portRow->addStretch(1);

    fraNetwork = new QGroupBox(QStringLiteral("Network Setting of NX-K4720B"), this);
    fraNetwork->setObjectName(QStringLiteral("fraNetwork"));
    for (int i = 0; i < 4; ++i) {
        txtIP[i] = Octet(fraNetwork, "txtIP", i);
        txtMask[i] = Octet(fraNetwork, "txtMask", i);
        txtGateway[i] = Octet(fraNetwork, "txtGateway", i);
        // Only the IP boxes get the key filter. Mask and gateway boxes accept any text and rely on
        // WriteNetCommand to reject it.
        txtIP[i]->installEventFilter(this);
    }
    auto* grid = new QGridLayout(fraNetwork);
    OctetRow(grid, 0, QStringLiteral("IP:"), txtIP);
    OctetRow(grid, 1, QStringLiteral("Mask:"), txtMask);
    OctetRow(grid, 2, QStringLiteral("Gateway:"), txtGateway);

    cmdGetSetting = NamedButton(this, "cmdGetSetting", "Get");
    cmdSetConnection = NamedButton(this, "cmdSetConnection", "Set");
    cmdDefault = NamedButton(this, "cmdDefault", "Default");
    cmdHelp = NamedButton(this, "cmdHelp", "Help");
    cmdExit = NamedButton(this, "cmdExit", "Exit");
    cmdOpenCom = NamedButton(this, "cmdOpenCom", "Open COM");
    cmdCloseCom = NamedButton(this, "cmdCloseCom", "Close COM");
    // Open COM and Close COM are connected but hidden and placed in no layout. Get, Set and unload
    // call their handlers directly.
    cmdOpenCom->hide();
    cmdCloseCom->hide();
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    // Plain text, so that error and reply texts are never read as markup.
    lblMsg->setTextFormat(Qt::PlainText);

    fraNote = new QGroupBox(QStringLiteral("Note"), this);
    fraNote->setObjectName(QStringLiteral("fraNote"));
    auto* notes = new QVBoxLayout(fraNote);
    for (size_t i = 0; i < lblNote.size(); ++i) {
        lblNote[i] = new QLabel(fraNote);
        lblNote[i]->setObjectName(QStringLiteral("lblNote"));
        lblNote[i]->setProperty("Index", int(i));
        lblNote[i]->setTextFormat(Qt::PlainText);
        notes->addWidget(lblNote[i]);
    }

    connect(cmdOpenCom, &QPushButton::clicked, this, [this] { cmdOpenCom_Click(); });
    connect(cmdCloseCom, &QPushButton::clicked, this, [this] { cmdCloseCom_Click(); });
    connect(cmdGetSetting, &QPushButton::clicked, this, [this] { cmdGetSetting_Click(); });
    connect(cmdSetConnection, &QPushButton::clicked, this, [this] { cmdSetConnection_Click(); });
    connect(cmdDefault, &QPushButton::clicked, this, [this] { cmdDefault_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdGetSetting, cmdSetConnection, cmdDefault, cmdHelp, cmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(portRow);
    layout->addWidget(fraNetwork);
    layout->addLayout(buttons);
    layout->addWidget(lblMsg);
    layout->addWidget(fraNote);
}

void GetNetByComForm::Form_Load() {
    // The dialog starts with no port of its own, so Close COM and unload leave alone a port that
    // something else opened.
    PortOpenFlag = false;
    cmdCloseCom->setEnabled(false);
    FillPortList(*Combo1);
    Combo1->setListIndex(0);
    lblNote[0]->setText(QStringLiteral("Step 1: Turn off NX-K4720B."));
    lblNote[1]->setText(
        QStringLiteral("Step 2: Connect PC and NX-K4720B by RZ-7352 (Tx, Rx, GND)."));
    lblNote[2]->setText(
        QStringLiteral("Step 3: Adjust the DIP switch of NX-K4720B to 'Init' position.\r\n"
                       "                Turn on NX-K4720B."));
    lblNote[3]->setText(QStringLiteral("Step 4: Click 'Get' button to show the current setting."));
    lblNote[4]->setText(
        QStringLiteral("Step 5: Fill out IP, Mask and Gateway, then click 'Set' button"));
    lblNote[5]->setText(
        QStringLiteral("Step 6: Trun off NX-K4720B and adjust DIP switch to 'Run' position."));
    lblNote[6]->setText(QStringLiteral("Step 7: Turn on NX-K4720B again."));
}

void GetNetByComForm::Form_Unload() {
    cmdCloseCom_Click();
}

void GetNetByComForm::closeEvent(QCloseEvent* event) {
    // The running exchange still needs this dialog.
    if (busy_) {
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

bool GetNetByComForm::eventFilter(QObject* watched, QEvent* event) {
    // The address boxes take digits and Backspace only.
    if (event->type() == QEvent::KeyPress &&
        std::find(txtIP.begin(), txtIP.end(), watched) != txtIP.end()) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            const QChar c = text.at(0);
            const bool allowed =
                (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c.unicode() == 8;
            // Returning true swallows the key before the box sees it.
            if (!allowed) return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void GetNetByComForm::cmdOpenCom_Click() {
    // The port number is the list index plus one, so index 0 opens port 1. On failure the box
    // comes before the label and PortOpenFlag stays false.
    if (const std::optional<QString> error =
            SerialConsole(port_).Open(PortListIndex(*Combo1) + 1)) {
        MsgBox(*error, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("COM Error"));
        lblMsg->setText(*error);
        return;
    }
    PortOpenFlag = true;
}

void GetNetByComForm::cmdCloseCom_Click() {
    // Closes only a port this dialog opened, so a repeated call does nothing.
    if (!PortOpenFlag) return;
    port_.Close();
    PortOpenFlag = false;
}

void GetNetByComForm::cmdGetSetting_Click() {
    const PortClaim claim(port_);
    // Nothing happens unless the claim on the port is held for this click.
    if (!claim.Held()) return;
    // self becomes null if the dialog is deleted while cmdOpenCom_Click's message box runs events.
    const QPointer<GetNetByComForm> self(this);
    busy_ = true;
    lblMsg->clear();
    cmdOpenCom_Click();
    if (!self) return;
    cmdGetSetting->setEnabled(false);
    // cmdOpenCom_Click has already reported the failure, so only the button and busy_ are reset
    // here.
    if (!port_.PortOpen()) {
        cmdGetSetting->setEnabled(true);
        busy_ = false;
        return;
    }
    const std::optional<NetSettingBytes> bytes =
        Exchange(ReadNetCommand(), QStringLiteral("Get OK!"));
    // When Exchange returns nullopt the dialog may be gone, so nothing more is touched.
    if (!bytes) return;
    cmdCloseCom_Click();
    cmdGetSetting->setEnabled(true);
    // Nothing found shows zeros.
    const NetSettingBytes& b = *bytes;
    // Bytes 0 to 3 are the IP, 4 to 7 the mask and 8 to 11 the gateway.
    Fill(txtIP, {b[0], b[1], b[2], b[3]});
    Fill(txtMask, {b[4], b[5], b[6], b[7]});
    Fill(txtGateway, {b[8], b[9], b[10], b[11]});
    busy_ = false;
}

void GetNetByComForm::cmdSetConnection_Click() {
    const PortClaim claim(port_);
    if (!claim.Held()) return;
    const QPointer<GetNetByComForm> self(this);
    busy_ = true;
    lblMsg->clear();
    cmdSetConnection->setEnabled(false);
    cmdOpenCom_Click();
    if (!self) return;
    if (!port_.PortOpen()) {
        cmdSetConnection->setEnabled(true);
        PortOpenFlag = false;
        busy_ = false;
        return;
    }
    // Every box must hold an octet; otherwise nothing is written.
    const std::optional<QString> command =
        WriteNetCommand(Texts(txtIP), Texts(txtMask), Texts(txtGateway));
    // The port opened above is closed on this path too.
    if (!command) {
        lblMsg->setText(kWrongValues);
        cmdCloseCom_Click();
        cmdSetConnection->setEnabled(true);
        busy_ = false;
        return;
    }
    // "Set OK!" appears only when the reply carries a nonzero byte. An all-zero reply takes the
    // not-found reports instead.
    if (!Exchange(*command, QStringLiteral("Set OK!"))) return;
    cmdCloseCom_Click();
    cmdSetConnection->setEnabled(true);
    busy_ = false;
}

std::optional<NetSettingBytes> GetNetByComForm::Exchange(const QString& command,
                                                         const QString& okText) {
    // Sends the command and waits kReplyPauseMs for the reply before parsing it. Any nonzero byte
    // shows okText. All zeros call ReportNotFound and still return the zero bytes, which is why
    // Get shows zeros. Returns nullopt when no reply came or the dialog was deleted while waiting.
    const QPointer<GetNetByComForm> self(this);
    CommandText = command;
    const std::optional<QString> reply = SerialConsole(port_).Exchange(command, kReplyPauseMs);
    if (!reply || !self) return std::nullopt;
    ReplyText = *reply;
    const NetSettingBytes bytes = ParseNetReply(ReplyText);
    if (AnySet(bytes)) {
        lblMsg->setText(okText);
    } else if (!ReportNotFound()) {
        return std::nullopt;
    }
    return bytes;
}

bool GetNetByComForm::ReportNotFound() {
    const QPointer<GetNetByComForm> self(this);
    // While the TCP sender is connected, the operator is told to disconnect instead of to check
    // the wiring. Returns false only when the dialog was deleted during the message box.
    if (tcp_.Connected()) {
        MsgBox(QStringLiteral("Disconnect and follow the Help!"), MsgButtons::Ok,
               MsgIcon::Exclamation, QStringLiteral("Error"));
        if (!self) return false;
        lblMsg->setText(QStringLiteral("Follow the help!"));
    } else {
        MsgBox(QStringLiteral("NX-K4720B not found!\r\nCheck COM port and wire connection!"),
               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("COM Error"));
        if (!self) return false;
        lblMsg->setText(QStringLiteral("Check connection!"));
    }
    return true;
}

void GetNetByComForm::cmdDefault_Click() {
    Fill(txtIP, {192, 168, 0, 16});
    Fill(txtMask, {255, 255, 255, 0});
    Fill(txtGateway, {192, 168, 0, 254});
}

void GetNetByComForm::cmdHelp_Click() {
    Forms::Show<HelpForGetNetByComForm>();
}

void GetNetByComForm::cmdExit_Click() {
    // Ignored during an exchange, just like the close event.
    if (busy_) return;
    Forms::Unload(*this);
}
