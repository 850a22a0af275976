// UpdateFirmwareForm ("Update Firmware"): the firmware download over a
// serial port, in three frames for the operator's three steps. The download
// itself is the main window's FirmwareDownload, which goes on when this
// dialog is closed meanwhile; a dialog opened during a download shows the
// busy state.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <array>

#include "platform/combo_box.h"
#include "platform/window_registry.h"

class FirmwareDownload;

class UpdateFirmwareForm : public Form {
    Q_OBJECT
  public:
    explicit UpdateFirmwareForm(FirmwareDownload& download);

    void cmdDownload_Click();
    void cmdHelp_Click();
    // Unloads the dialog, except while a "Download" click is handled.
    void cmdExit_Click();

    // Step 1: copy the files and choose the port.
    QGroupBox* fraStep1 = nullptr;
    std::array<QLabel*, 4> lblStep1{};  // instructions A to D
    QLabel* lblCom = nullptr;
    ComboBox* cboComPort = nullptr;  // "COM1" to "COM15"; port number = index + 1

    // Step 2: the download.
    QGroupBox* fraStep2 = nullptr;
    QPushButton* cmdDownload = nullptr;
    QLabel* lblState = nullptr;
    QLabel* lblStateText = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lbl_0_percent = nullptr;
    QLabel* lbl_100_percent = nullptr;

    // Step 3: restart the controller.
    QGroupBox* fraStep3 = nullptr;
    QLabel* lblStep3 = nullptr;

    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdExit = nullptr;

  protected:
    void Form_Load() override;

  private:
    FirmwareDownload& download_;
};
