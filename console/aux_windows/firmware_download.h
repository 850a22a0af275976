// The firmware download over a serial port: the procedure behind the
// "Download" button of UpdateFirmwareForm and the tick handlers of the main
// window's two progress timers.
//
// A download finds the firmware file and prepares the boot file in the
// program folder, probes the chosen port, then hands both files to the
// device library's NXK_LoadFile, which blocks for the whole transfer but
// delivers the console's events between its steps; meanwhile the progress
// timers read the library's counters (NXK_LoadInfo) and show them. After a
// successful transfer the controller's directory listing ("dir" on its
// serial console) tells whether the new firmware took; the outcome goes to
// the dialog's state label and a message box.
//
// The download outlives its dialog: the operator may close the dialog and
// open it again meanwhile, so every step writes to the dialog that is loaded
// at that moment, if any.
#pragma once

#include <QAction>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/message_service.h"
#include "platform/ms_comm.h"

// What the download uses of the main window.
struct FirmwareHost {
    MSComm& MSComm1;
    QTimer& tmrUpdtFirmware1;
    QTimer& tmrUpdtFirmware2;
    // "Network...": the serial network settings, which use the same port.
    QAction& mnu_ByComNetwork;
    // Waits while events are delivered; false when the program is ending.
    std::function<bool(int32_t ms)> TimeDelay;
};

enum class DownloadOutcome {
    Success,         // transferred, and the controller lists the new version
    ReadOnly,        // transferred, but the controller still lists another version
    PortNotOpened,   // the library could not open the port (result 1)
    FileMissing,     // a file did not open (result 2)
    TransferFailed,  // a block was not acknowledged (result 3)
    WrongPort,       // no port 1 to 15 chosen (result 4, or a typed text)
    NoFirmwareFile,  // no firmware file in the program folder
    PortError,       // the port or the library could not be used
    BootFileError,   // the boot file could not be read or written
};

// How an outcome is shown: the state label's text, the message box, and
// whether the box comes before the label.
struct OutcomeReport {
    QString label;
    QString box;
    MsgIcon icon = MsgIcon::None;
    QString title;
    bool boxFirst = false;
};

// portNumber goes into the title of PortNotOpened; description is the text
// of PortError and BootFileError.
OutcomeReport DescribeOutcome(DownloadOutcome outcome, int portNumber,
                              const QString& description = QString());

// The outcome of an NXK_LoadFile result 1 to 4; nullopt for others (0
// depends on the directory check; other values report nothing).
std::optional<DownloadOutcome> OutcomeOfResult(uint8_t result);

// The state label during the transfer: "Downloading... " and block current
// of total as a whole percentage, halves rounded up ("Downloading... 37%"
// for block 111 of 300). total must be above 0.
QString ProgressText(int32_t current, int32_t total);

class FirmwareDownload {
  public:
    static constexpr int kTimerIntervalMs = 50;
    static constexpr int kProbePauseMs = 300;
    static constexpr int kTimerStartGapMs = 150;
    static constexpr int kSettlePauseMs = 3500;
    static constexpr int kDirPauseMs = 120;
    static constexpr int kAfterDirPauseMs = 200;

    explicit FirmwareDownload(FirmwareHost host) : host_(std::move(host)) {}

    // "Download": listIndex is the port list's index (PortListIndex), -1
    // for a typed text that is no port. Does nothing while the serial port
    // is held by another exchange or download.
    void cmdDownload_Click(int listIndex);

    // The controller's directory listing against the firmware's version: 0
    // when it shows the version characters, 1 otherwise. nullopt when the
    // port cannot be opened (its description in `portError`) or the program
    // is ending (portError empty).
    std::optional<uint8_t> CheckDeviceFirmware(QString& portError);

    void tmrUpdtFirmware1_Timer();
    void tmrUpdtFirmware2_Timer();

    // A "Download" click is being handled: the dialog's Exit does nothing.
    bool Running() const { return running_; }

    // The download state, alive for the whole run.
    QString FirmwareFileName;
    QString BootFileName;
    int32_t DownloadTotal = 0;
    int32_t DownloadCurrent = 0;

  private:
    void Download(int listIndex);
    void Report(DownloadOutcome outcome, const QString& description = QString());
    void SetStateText(const QString& text);
    // Block DownloadCurrent of DownloadTotal in the label and the bar.
    void ShowProgress();
    // After a download the library reports done: its last block and 100%.
    void ShowLastBlock();
    // Timers off, the box, then the label; the controls restored.
    void PortError(const QString& description);
    void StopTimers();
    // Controls, DownloadBusy and the menu entry back to idle.
    void Restore();

    FirmwareHost host_;
    bool running_ = false;
    // The library's counters are this download's: it has reported block 0
    // since DownloadBusy became true. Until then it still holds the last
    // download's counters.
    bool countersFresh_ = false;
};
