/*
 * Builds the Update Firmware dialog and passes its Download click to the shared FirmwareDownload.
 * The constructor creates three step frames in a vertical layout, with Help and Exit beneath them.
 * Form_Load fills in the instruction texts and the port list. It then either shows the busy state
 * taken from the global variables or resets the port choice and the progress bar. Exit asks the
 * download whether it is running before unloading.
 */
#include "aux_windows/update_firmware_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "aux_windows/firmware_download.h"
#include "aux_windows/form_controls.h"
#include "aux_windows/help_for_update_firmware_form.h"
#include "aux_windows/serial_console.h"
#include "state/global_variables.h"

namespace {

QLabel* Label(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text format keeps the instruction texts from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QGroupBox* Frame(QWidget* parent, const char* name, const char* caption) {
    auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

}  // namespace

UpdateFirmwareForm::UpdateFirmwareForm(FirmwareDownload& download) : download_(download) {
    setObjectName(QStringLiteral("UpdateFirmwareForm"));
    setWindowTitle(QStringLiteral("Update Firmware"));
    resize(520, 460);

    fraStep1 = Frame(this, "fraStep1", "Step 1 - Copy firmware files and Select COM port");
    auto* step1 = new QVBoxLayout(fraStep1);
    for (size_t i = 0; i < lblStep1.size(); ++i) {
        lblStep1[i] = Label(fraStep1, "lblStep1");
        // All four labels share the object name "lblStep1"; the "Index" property tells them apart.
        lblStep1[i]->setProperty("Index", int(i));
        step1->addWidget(lblStep1[i]);
    }
    lblCom = Label(fraStep1, "lblCom", QStringLiteral("COM Port:"));
    cboComPort = new ComboBox(fraStep1);
    cboComPort->setObjectName(QStringLiteral("cboComPort"));
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(lblCom);
    portRow->addWidget(cboComPort);
    portRow->addStretch(1);
    step1->addLayout(portRow);

    fraStep2 = Frame(this, "fraStep2", "Update Firmware");
    cmdDownload = NamedButton(fraStep2, "cmdDownload", "Download");
    lblState = Label(fraStep2, "lblState", QStringLiteral("Status:"));
    lblStateText = Label(fraStep2, "lblStateText");
    ProgressBar1 = new QProgressBar(fraStep2);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar counts percent, matching the "0 %" and "100 %" labels beside it.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    lbl_0_percent = Label(fraStep2, "lbl_0_percent", QStringLiteral("0 %"));
    lbl_100_percent = Label(fraStep2, "lbl_100_percent", QStringLiteral("100 %"));
    auto* step2 = new QGridLayout(fraStep2);
    step2->addWidget(cmdDownload, 0, 0);
    step2->addWidget(lblState, 0, 1);
    // Row 0 holds the button, the Status caption and the status text across columns 2 and 3. Row 1
    // holds the percent labels around the bar in columns 1 and 2. Column 2 takes any spare width.
    step2->addWidget(lblStateText, 0, 2, 1, 2);
    step2->addWidget(lbl_0_percent, 1, 0);
    step2->addWidget(ProgressBar1, 1, 1, 1, 2);
    step2->addWidget(lbl_100_percent, 1, 3);
    step2->setColumnStretch(2, 1);

    fraStep3 = Frame(this, "fraStep3", "Step 3 - Restart NX-K4720B");
    lblStep3 = Label(fraStep3, "lblStep3");
    (new QVBoxLayout(fraStep3))->addWidget(lblStep3);

    cmdHelp = NamedButton(this, "cmdHelp", "Help");
    cmdExit = NamedButton(this, "cmdExit", "Exit");
    connect(cmdDownload, &QPushButton::clicked, this, [this] { cmdDownload_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraStep1);
    layout->addWidget(fraStep2);
    layout->addWidget(fraStep3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);
}

void UpdateFirmwareForm::Form_Load() {
    lblStep1[0]->setText(
        QStringLiteral("A. Turn off NX-K4720B. Adjust DIP switch to 'Init'. Turn on NX-K4720B."));
    lblStep1[1]->setText(QStringLiteral("B. Connect PC and NX-K4720B by RZ-7352 (Tx, Rx, GND)."));
    // The carriage return and line feed split item C over two lines, and the leading blanks indent
    // the second line under the first line's text.
    lblStep1[2]->setText(
        QStringLiteral("C. Delete the old 'autoexec.bat' and 'QK72B_xx.exe' and copy new \r\n"
                       "      ones into the installation directory of Drivix Utility."));
    lblStep1[3]->setText(QStringLiteral("D. Select COM port."));
    lblStep3->setText(
        QStringLiteral("Turn off NX-K4720B. Adjust DIP switch to 'Run'. Turn on NX-K4720B again."));

    // The list is filled before any index is set, so setListIndex always refers to an item that
    // exists.
    FillPortList(*cboComPort);
    const GlobalVariables& g = Globals();
    if (g.DownloadBusy) {
        // Opened again during a download: its port, and nothing to start.
        cboComPort->setListIndex(g.DownloadComIndex);
        cboComPort->setEnabled(false);
        cmdDownload->setEnabled(false);
        cmdExit->setEnabled(false);
    } else {
        // Not busy: the choice starts at COM1 (index 0) and the bar at 0 %.
        cboComPort->setListIndex(0);
        ProgressBar1->setValue(0);
    }
}

void UpdateFirmwareForm::cmdDownload_Click() {
    // The download may unload this dialog (its close box stays usable), so
    // nothing of it is touched after the call.
    download_.cmdDownload_Click(PortListIndex(*cboComPort));
}

void UpdateFirmwareForm::cmdHelp_Click() {
    Forms::Show<HelpForUpdateFirmwareForm>();
}

void UpdateFirmwareForm::cmdExit_Click() {
    // While Running() is true, the click is ignored and the dialog stays open.
    if (download_.Running()) return;
    Forms::Unload(*this);
}
