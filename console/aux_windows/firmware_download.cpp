/*
 * Runs a firmware download over a serial port and reports how it ended. cmdDownload_Click claims
 * the port and marks a download as running. Download then checks the port index, finds the
 * firmware file, writes the boot file, probes the port, binds the library and starts two timers
 * before the blocking LoadFile call. The first timer copies the library's block counters, and the
 * second shows them in the dialog. After a transfer, the device's listing tells success from
 * read-only protection. Each outcome is turned into a state text and a message box through
 * kOutcomes, and Restore re-enables the controls.
 */
#include "aux_windows/firmware_download.h"

#include <array>

#include "aux_windows/firmware_files.h"
#include "aux_windows/firmware_library.h"
#include "aux_windows/serial_console.h"
#include "aux_windows/update_firmware_form.h"
#include "platform/event_wait.h"
#include "platform/plain_sleep.h"
#include "platform/program.h"
#include "platform/window_registry.h"
#include "state/global_variables.h"

namespace {

struct OutcomeRow {
    DownloadOutcome outcome;
    const char* label;  // nullptr: the description
    const char* box;    // nullptr: the description
    MsgIcon icon;
    const char* title;  // %1: the port number
    // True shows the message box before the state label changes; false sets the label first.
    bool boxFirst;
};

// DescribeOutcome takes the first row whose outcome matches. Only the PortNotOpened title holds
// %1, which is filled with the port number.
constexpr std::array kOutcomes = {
    OutcomeRow{DownloadOutcome::Success, "Success!!", "Download successfully!",
               MsgIcon::Information, "Success", false},
    OutcomeRow{DownloadOutcome::ReadOnly, "Download Failed! Please remove read-only protection!",
               "Download Failed! Please remove read-only protection!", MsgIcon::Exclamation,
               "Read-Only Protection", false},
    OutcomeRow{DownloadOutcome::PortNotOpened, "Invalid port number or COM is already Open!",
               "Invalid port number or COM is already Open!", MsgIcon::Exclamation, "COM%1 Error",
               false},
    OutcomeRow{DownloadOutcome::FileMissing, "File doesn't exist!", "File doesn't exist!",
               MsgIcon::Exclamation, "No Firmware", false},
    OutcomeRow{DownloadOutcome::TransferFailed, "Download failed!",
               "Download failed! Check COM port and wire connection!", MsgIcon::Critical, "Failed",
               false},
    OutcomeRow{DownloadOutcome::WrongPort, "Please select COM port: 1 ~ 15",
               "Please select COM port: 1 ~ 15", MsgIcon::Exclamation, "Wrong Selection", false},
    OutcomeRow{DownloadOutcome::NoFirmwareFile, "Firmware files not found!",
               "Firmware files not found!", MsgIcon::Critical, "No File", true},
    OutcomeRow{DownloadOutcome::PortError, nullptr, nullptr, MsgIcon::Exclamation, "COM Error",
               true},
    OutcomeRow{DownloadOutcome::BootFileError, nullptr, nullptr, MsgIcon::Exclamation,
               "No Firmware", false},
};

// Every caller tests the result for null and fetches it again on each use instead of keeping it
// across waits.
UpdateFirmwareForm* Dialog() {
    return Forms::IfLoaded<UpdateFirmwareForm>();
}

// Clears a flag when the scope ends.
class RunningFlag {
  public:
    // The destructor clears the flag on every exit from the scope, including each early return
    // inside Download. Copying is deleted, so only one object clears it.
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

  private:
    bool& flag_;
};

}  // namespace

// PortNotOpened on port 3 gives the title "COM3 Error". PortError and BootFileError take the given
// description as both the label and the box text. An outcome without a row yields a default
// report.
OutcomeReport DescribeOutcome(DownloadOutcome outcome, int portNumber, const QString& description) {
    for (const OutcomeRow& row : kOutcomes) {
        if (row.outcome != outcome) continue;
        OutcomeReport report;
        report.label = row.label ? QString::fromLatin1(row.label) : description;
        report.box = row.box ? QString::fromLatin1(row.box) : description;
        report.icon = row.icon;
        report.title = QString::fromLatin1(row.title);
        if (report.title.contains(QLatin1String("%1"))) report.title = report.title.arg(portNumber);
        report.boxFirst = row.boxFirst;
        return report;
    }
    return {};
}

// Maps LoadFile's result. Codes 1 to 4 are failures. 0 gives nullopt because Download settles it
// with the device check, and any other value also gives nullopt, so nothing is reported.
std::optional<DownloadOutcome> OutcomeOfResult(uint8_t result) {
    switch (result) {
        case 1:
            return DownloadOutcome::PortNotOpened;
        case 2:
            return DownloadOutcome::FileMissing;
        case 3:
            return DownloadOutcome::TransferFailed;
        case 4:
            return DownloadOutcome::WrongPort;
        default:
            return std::nullopt;
    }
}

QString ProgressText(int32_t current, int32_t total) {
    // Rounds to the nearest percent, with halves going up. 1 of 3 gives (200+3)/6 = 33, and 1 of 8
    // gives 208/16 = 13. The 64-bit products keep 200 * current from overflowing. Every caller
    // ensures total is above 0.
    const int64_t percent = (200 * int64_t(current) + total) / (2 * int64_t(total));
    return QStringLiteral("Downloading... %1%").arg(percent);
}

void FirmwareDownload::cmdDownload_Click(int listIndex) {
    // One user of the serial port at a time.
    const PortClaim claim(host_.MSComm1);
    // When someone else holds the port, the click does nothing and shows no message.
    if (!claim.Held()) return;
    // running_ stays true for the whole of Download and is cleared on every return from it.
    const RunningFlag running(running_);
    Download(listIndex);
}

void FirmwareDownload::Download(int listIndex) {
    GlobalVariables& g = Globals();
    // Index 0 is COM1, so the port number used below is listIndex + 1.
    if (listIndex < 0 || listIndex >= MSComm::kLastPort) {
        Report(DownloadOutcome::WrongPort);
        Restore();
        return;
    }

    // This is stored before any later report, so report titles and CheckDeviceFirmware use this
    // port.
    g.DownloadComIndex = static_cast<uint8_t>(listIndex);
    host_.mnu_ByComNetwork.setEnabled(false);
    DownloadCurrent = 0;
    DownloadTotal = 0;
    // Makes the first timer ignore the library's counters until they restart at 0 for this
    // download.
    countersFresh_ = false;
    if (UpdateFirmwareForm* dialog = Dialog()) {
        dialog->ProgressBar1->setValue(0);
        dialog->lblStateText->clear();
    }

    // The firmware file; without one nothing else is touched.
    const QString folder = ProgramFolder();
    int16_t status = 0;
    FindFirmwareFile(folder, kFirmwarePrefix, FirmwareFileName, status);
    if (status != kFileFound) {
        Report(DownloadOutcome::NoFirmwareFile);
        // Only the Download button and the menu are re-enabled here; Restore is not called on this
        // path.
        if (UpdateFirmwareForm* dialog = Dialog()) dialog->cmdDownload->setEnabled(true);
        host_.mnu_ByComNetwork.setEnabled(true);
        return;
    }

    // The boot file names the firmware file.
    if (const std::optional<QString> error = PrepareBootFile(folder, FirmwareFileName)) {
        Report(DownloadOutcome::BootFileError, *error);
        Restore();
        return;
    }
    // The boot file name is set only after PrepareBootFile has succeeded.
    BootFileName = kBootFileName;

    // From here on, whatever fails is a port error. First the port is
    // probed: nothing is sent to the controller.
    const int portNumber = listIndex + 1;
    SerialConsole console(host_.MSComm1);
    if (const std::optional<QString> error = console.Open(portNumber)) {
        PortError(*error);
        return;
    }
    // The port is opened, held for kProbePauseMs and closed again, so a port that will not open is
    // reported before the library is used.
    PlainSleep(kProbePauseMs);
    console.Close();

    // Both library functions are bound before the timers call one of them.
    FirmwareLibrary& library = FirmwareLibraryInUse();
    // A function that cannot be bound is reported as a port error with its description.
    if (const std::optional<QString> missing = library.Bind()) {
        PortError(*missing);
        return;
    }

    SetStateText(QStringLiteral("Wait for Download..."));
    host_.tmrUpdtFirmware1.setInterval(kTimerIntervalMs);
    host_.tmrUpdtFirmware1.start();
    // When TimeDelay returns false, the download is abandoned without a report or Restore, and the
    // running timer is stopped.
    if (!host_.TimeDelay(kTimerStartGapMs)) {
        StopTimers();
        return;
    }
    if (UpdateFirmwareForm* dialog = Dialog()) dialog->ProgressBar1->setValue(0);
    host_.tmrUpdtFirmware2.setInterval(kTimerIntervalMs);
    host_.tmrUpdtFirmware2.start();
    if (UpdateFirmwareForm* dialog = Dialog()) {
        // These are disabled so the dialog cannot start another download or close while the
        // blocking call runs.
        dialog->cmdDownload->setEnabled(false);
        dialog->cboComPort->setEnabled(false);
        dialog->cmdExit->setEnabled(false);
    }
    ProcessPendingEvents();
    // The first timer accepts counters only while this is true and current reads 0.
    g.DownloadBusy = true;

    // LoadFile blocks until the transfer ends, and the timers tick only while the library lets
    // events through.
    const uint8_t result = library.LoadFile(static_cast<uint8_t>(portNumber),
                                            BootFileName.toLatin1(), FirmwareFileName.toLatin1());
    if (result == 0) ShowLastBlock();
    StopTimers();
    // When the program is ending, nothing is reported or restored.
    if (ProgramEnding()) return;

    std::optional<DownloadOutcome> outcome = OutcomeOfResult(result);
    if (result == 0) {
        // A pause lets the device settle before the port is reopened for the version check.
        PlainSleep(kSettlePauseMs);
        QString portError;
        const std::optional<uint8_t> check = CheckDeviceFirmware(portError);
        if (!check) {
            if (ProgramEnding()) return;
            PortError(portError);
            return;
        }
        // A comparison result of 0 means success. Any other value is reported as read-only
        // protection.
        outcome = *check == 0 ? DownloadOutcome::Success : DownloadOutcome::ReadOnly;
    }
    if (outcome) Report(*outcome);
    Restore();
}

// Reopens the download's port, sends "dir\r" and compares the listing with the firmware file's
// version. It returns nullopt with portError set when the port does not open, and nullopt with
// portError untouched when no listing arrives.
std::optional<uint8_t> FirmwareDownload::CheckDeviceFirmware(QString& portError) {
    SerialConsole console(host_.MSComm1);
    if (const std::optional<QString> error = console.Open(Globals().DownloadComIndex + 1)) {
        portError = *error;
        return std::nullopt;
    }
    const std::optional<QString> listing = console.Exchange(QStringLiteral("dir\r"), kDirPauseMs);
    if (!listing) return std::nullopt;
    PlainSleep(kAfterDirPauseMs);
    console.Close();
    return CompareFirmwareVersion(FirmwareFileName, *listing);
}

void FirmwareDownload::tmrUpdtFirmware1_Timer() {
    ProcessPendingEvents();
    int32_t total = 0;
    int32_t current = 0;
    FirmwareLibraryInUse().LoadInfo(total, current);
    if (!countersFresh_) {
        // Before the download call has set them to 0, the library's counters
        // are the last download's.
        if (!Globals().DownloadBusy || current != 0) return;
        countersFresh_ = true;
    }
    DownloadTotal = total;
    DownloadCurrent = current;
}

void FirmwareDownload::tmrUpdtFirmware2_Timer() {
    ProcessPendingEvents();
    // The boot file is a single block: the display follows the firmware file.
    if (DownloadCurrent <= 1 || DownloadTotal <= 0) return;
    ShowProgress();
    // Stops both timers once the last block is shown, so no later tick redraws the display.
    if (DownloadCurrent == DownloadTotal) StopTimers();
}

void FirmwareDownload::ShowLastBlock() {
    // The timers tick only while the library lets events through, so the
    // display may lag a few blocks behind a download that has ended.
    int32_t total = 0;
    int32_t current = 0;
    FirmwareLibraryInUse().LoadInfo(total, current);
    if (total > 0) DownloadTotal = total;
    if (DownloadTotal <= 0) return;  // no block was counted: nothing to show
    // Current is forced to total so the bar ends full. Having shown 118 of 120, it now shows 120
    // of 120 and "100%".
    DownloadCurrent = DownloadTotal;
    ShowProgress();
}

void FirmwareDownload::ShowProgress() {
    if (UpdateFirmwareForm* dialog = Dialog()) {
        dialog->lblStateText->setText(ProgressText(DownloadCurrent, DownloadTotal));
        dialog->ProgressBar1->setMinimum(0);
        dialog->ProgressBar1->setMaximum(DownloadTotal);
        dialog->ProgressBar1->setValue(DownloadCurrent);
    }
}

void FirmwareDownload::Report(DownloadOutcome outcome, const QString& description) {
    const OutcomeReport report =
        DescribeOutcome(outcome, Globals().DownloadComIndex + 1, description);
    // The row's boxFirst decides whether the label changes before or after the modal box.
    if (!report.boxFirst) SetStateText(report.label);
    MsgBox(report.box, MsgButtons::Ok, report.icon, report.title);
    if (report.boxFirst) SetStateText(report.label);
}

void FirmwareDownload::SetStateText(const QString& text) {
    if (UpdateFirmwareForm* dialog = Dialog()) dialog->lblStateText->setText(text);
}

void FirmwareDownload::PortError(const QString& description) {
    StopTimers();
    Report(DownloadOutcome::PortError, description);
    // Every port error here is a port that did not open (or a missing
    // library function while the port is closed): there is no port of this
    // download to close, and one held by someone else is not touched.
    Restore();
}

void FirmwareDownload::StopTimers() {
    host_.tmrUpdtFirmware1.stop();
    host_.tmrUpdtFirmware2.stop();
}

// Re-enables the three dialog buttons and the menu. Clearing DownloadBusy stops a later
// first-timer tick from accepting counters.
void FirmwareDownload::Restore() {
    if (UpdateFirmwareForm* dialog = Dialog()) {
        dialog->cmdDownload->setEnabled(true);
        dialog->cboComPort->setEnabled(true);
        dialog->cmdExit->setEnabled(true);
    }
    Globals().DownloadBusy = false;
    host_.mnu_ByComNetwork.setEnabled(true);
}
