// "Update Firmware": the download with a scripted device library, the port
// probe and the directory check on a pseudo-terminal as COM3, the progress
// timers, the outcomes, and the busy state of a dialog opened again.
#include "aux_windows/update_firmware_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTimer>

#include "aux_windows/firmware_library.h"
#include "aux_windows/get_net_by_com_form.h"
#include "aux_windows/help_for_update_firmware_form.h"
#include "platform/program.h"
#include "platform/visibility.h"
#include "serial_fixture.h"

namespace {

using serial_test::SerialFixture;

// One recorded LoadFile call; the defaulted == lets whole calls be compared.
struct LoadFileCall {
    int port;
    QByteArray bootFile;
    QByteArray firmwareFile;
    bool operator==(const LoadFileCall&) const = default;
};

// Stands in for the device library: it registers itself on construction and unregisters on
// destruction, so the dialog uses it exactly while the fixture lives.
class ScriptedLibrary final : public FirmwareLibrary {
  public:
    ScriptedLibrary() { SetFirmwareLibrary(this); }
    ~ScriptedLibrary() override { SetFirmwareLibrary(nullptr); }

    // Counts the bind attempts; an empty `missing` means the bind worked, and a text is the error
    // the dialog reports.
    std::optional<QString> Bind() override {
        ++binds;
        return missing;
    }
    // Records the arguments, then runs `during` inside the call, because the real download blocks
    // here and the test must act while it is in progress.
    uint8_t LoadFile(uint8_t port, const QByteArray& bootFile,
                     const QByteArray& firmwareFile) override {
        calls.push_back({port, bootFile, firmwareFile});
        if (during) during();
        return result;
    }
    // Hands back whatever counters the test last set, as the timers' poll of the download's
    // progress.
    void LoadInfo(int32_t& t, int32_t& c) override {
        t = total;
        c = current;
    }

    std::optional<QString> missing;
    int binds = 0;
    std::vector<LoadFileCall> calls;
    std::function<void()> during;  // the download's course
    // The code LoadFile returns; 0 is success, and the other values map to outcomes in
    // EachResultHasItsOutcome.
    uint8_t result = 0;
    int32_t total = 0;
    int32_t current = 0;
};

class UpdateFirmware : public SerialFixture {
  protected:
    // Entries that QFile::remove cannot delete, such as folders, are removed recursively, so no
    // firmware or boot file from an earlier test is found.
    void SetUp() override {
        SerialFixture::SetUp();
        // A folder of this test's own.
        QDir home(ProgramFolder());
        for (const QString& name :
             home.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            if (!QFile::remove(home.filePath(name))) QDir(home.filePath(name)).removeRecursively();
        }
        form = &Forms::Show<UpdateFirmwareForm>();
        // Index 2 is COM3, which reaches the library as port number 3.
        form->cboComPort->setListIndex(2);  // "COM3"
    }

    QString Path(const char* name) const { return QDir(ProgramFolder()).filePath(name); }

    void Put(const char* name, const QByteArray& content) const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QByteArray Content(const char* name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    // The controller answers "dir" during the pause after it.
    void AnswerDir(const std::string& listing) {
        // Only the 120 ms pause is answered; there, the four bytes of the "dir\r" command are
        // taken off the pseudo-terminal. An empty listing sends nothing, which simulates a
        // controller that never replies.
        onSleep = [this, listing](int ms) {
            if (ms != 120) return;
            written = serial_test::Text(pty.Receive(4));
            if (!listing.empty()) {
                ASSERT_TRUE(pty.SendDelivered(listing));
            }
        };
    }

    // The timers tick once, as the library's message steps let them.
    void Tick() {
        // Both handlers are called directly because LoadFile blocks, so real timer events never
        // get a chance to run inside `during`.
        window->tmrUpdtFirmware1_Timer();
        window->tmrUpdtFirmware2_Timer();
    }

    // The dialog loaded now (the test may have opened it again).
    UpdateFirmwareForm& Dialog() { return Forms::Get<UpdateFirmwareForm>(); }

    struct Controls {
        bool download, portList, exit, networkMenu;
        bool operator==(const Controls&) const = default;
    };
    // These flags are read from the dialog loaded now, not from `form`, and include the main
    // window's network menu, which is disabled as well while a download runs.
    Controls ControlsEnabled() {
        UpdateFirmwareForm& d = Dialog();
        return {d.cmdDownload->isEnabled(), d.cboComPort->isEnabled(), d.cmdExit->isEnabled(),
                window->mnu_ByComNetwork->isEnabled()};
    }
    static constexpr Controls kIdle{true, true, true, true};
    static constexpr Controls kBusy{false, false, false, false};

    // This is true if either timer still runs; every finished download must leave both stopped.
    bool TimersActive() const {
        return window->tmrUpdtFirmware1->isActive() || window->tmrUpdtFirmware2->isActive();
    }

    ScriptedLibrary library;
    UpdateFirmwareForm* form = nullptr;
};

// The reply echoes the command, lists the firmware file in capitals and ends with a prompt. That
// is enough for success even though the file on disk is lower case.
const std::string kListing11 = "dir\r\nAUTOEXEC.BAT      14\r\nQK72B_11.EXE   76800\r\n> ";

}  // namespace

TEST_F(UpdateFirmware, DesignAndLoad) {
    // The dialog is reloaded so that the design's own defaults are checked, not the COM3 selection
    // made in SetUp; hence listIndex 0.
    Forms::Unload(*form);
    form = &Forms::Show<UpdateFirmwareForm>();
    EXPECT_EQ(form->windowTitle(), "Update Firmware");
    EXPECT_EQ(form->fraStep1->title(), "Step 1 - Copy firmware files and Select COM port");
    EXPECT_EQ(form->fraStep2->title(), "Update Firmware");
    EXPECT_EQ(form->fraStep3->title(), "Step 3 - Restart NX-K4720B");
    const QStringList steps = {
        "A. Turn off NX-K4720B. Adjust DIP switch to 'Init'. Turn on NX-K4720B.",
        "B. Connect PC and NX-K4720B by RZ-7352 (Tx, Rx, GND).",
        "C. Delete the old 'autoexec.bat' and 'QK72B_xx.exe' and copy new \r\n"
        "      ones into the installation directory of Drivix Utility.",
        "D. Select COM port.",
    };
    for (int i = 0; i < 4; ++i) EXPECT_EQ(form->lblStep1[i]->text(), steps[i]);
    EXPECT_EQ(form->lblStep3->text(),
              "Turn off NX-K4720B. Adjust DIP switch to 'Run'. Turn on NX-K4720B again.");
    EXPECT_EQ(form->lblCom->text(), "COM Port:");
    EXPECT_EQ(form->lblState->text(), "Status:");
    EXPECT_EQ(form->lblStateText->text(), "");
    EXPECT_EQ(form->lbl_0_percent->text(), "0 %");
    EXPECT_EQ(form->lbl_100_percent->text(), "100 %");
    EXPECT_EQ(form->cmdDownload->text(), "Download");
    EXPECT_EQ(form->cmdHelp->text(), "Help");
    EXPECT_EQ(form->cmdExit->text(), "Exit");
    // The 15 items are COM1 to COM15, so item 9 is COM10.
    EXPECT_EQ(form->cboComPort->count(), 15);
    EXPECT_EQ(form->cboComPort->itemText(9), "COM10");
    EXPECT_EQ(form->cboComPort->listIndex(), 0);
    EXPECT_EQ(form->ProgressBar1->minimum(), 0);
    EXPECT_EQ(form->ProgressBar1->maximum(), 100);
    EXPECT_EQ(form->ProgressBar1->value(), 0);
    EXPECT_EQ(ControlsEnabled(), kIdle);
}

TEST_F(UpdateFirmware, ASuccessfulDownloadShowsItsProgressAndChecksTheVersion) {
    Put("QK72B_10.exe", "old");
    // A firmware file of 300 blocks of 256 bytes, matching the total the scripted counters report.
    Put("QK72B_11.exe", QByteArray(300 * 256, 'f'));
    Put("autoexec.bat", "QK72B_10.exe\r\n");
    AnswerDir(kListing11);

    std::vector<QString> labels;
    // Everything here runs inside the blocking LoadFile call: the dialog is busy and both timers
    // poll at 50 ms.
    library.during = [&] {
        EXPECT_TRUE(Globals().DownloadBusy);
        EXPECT_EQ(ControlsEnabled(), kBusy);
        EXPECT_TRUE(window->tmrUpdtFirmware1->isActive());
        EXPECT_TRUE(window->tmrUpdtFirmware2->isActive());
        EXPECT_EQ(window->tmrUpdtFirmware1->interval(), 50);
        EXPECT_EQ(window->tmrUpdtFirmware2->interval(), 50);
        // total, current as the library moves them: the counters start at
        // 0, the boot file is one block, then the firmware's 300.
        const std::pair<int32_t, int32_t> steps[] = {{0, 0},     {1, 1},     {300, 1},  {300, 2},
                                                     {300, 111}, {300, 299}, {300, 300}};
        // The labels trace the rule. The boot-file phase and the first firmware block still show
        // "Wait for Download...". The percentage is current over total, rounded: 2 of 300 gives
        // 1%, 111 gives 37% and 299 gives 100%.
        for (const auto& [total, current] : steps) {
            library.total = total;
            library.current = current;
            Tick();
            labels.push_back(form->lblStateText->text());
        }
        // The bar's maximum follows the total, so its value is the block count itself rather than
        // a percentage.
        EXPECT_EQ(form->ProgressBar1->maximum(), 300);
        EXPECT_EQ(form->ProgressBar1->value(), 300);
        EXPECT_FALSE(TimersActive());  // stopped at the last block
    };
    form->cmdDownload->click();

    EXPECT_EQ(labels, std::vector<QString>({"Wait for Download...", "Wait for Download...",
                                            "Wait for Download...", "Downloading... 1%",
                                            "Downloading... 37%", "Downloading... 100%",
                                            "Downloading... 100%"}));
    ASSERT_EQ(library.calls.size(), 1u);
    // The list index 2 became port 3, and the firmware name is passed as it is spelled on disk.
    EXPECT_EQ(library.calls[0], (LoadFileCall{3, "autoexec.bat", "QK72B_11.exe"}));
    // The boot file, which named the old firmware, now names the new one before the download
    // starts.
    EXPECT_EQ(Content("autoexec.bat"), "QK72B_11.exe\r\n");
    // Probe 300 ms, then 3.5 s before "dir", 120 ms before its reply is
    // read and 200 ms after.
    EXPECT_EQ(sleeps, std::vector<int>({300, 3500, 120, 200}));
    // The 120 ms handler captured exactly the command sent.
    EXPECT_EQ(written, "dir\r");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Download successfully!");
    EXPECT_EQ(messages.shown[0].title, "Success");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(form->lblStateText->text(), "Success!!");
    EXPECT_EQ(ControlsEnabled(), kIdle);
    EXPECT_FALSE(Globals().DownloadBusy);
    // The chosen index is remembered globally, so a dialog opened later starts on it.
    EXPECT_EQ(Globals().DownloadComIndex, 2);
    // No descriptor of the pseudo-terminal stays open, and the main window's serial port is no
    // longer claimed.
    EXPECT_EQ(pty.OtherSlaveDescriptors(), 0);
    EXPECT_FALSE(window->MSComm1->Claimed());
}

TEST_F(UpdateFirmware, ASecondDownloadIgnoresTheLastDownloadsCounters) {
    Put("QK72B_11.exe", "image");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        messages.shown.clear();
        AnswerDir(kListing11);
        // The library still holds the last download's counters (300 of
        // 300) until its download call sets them to 0: a tick before the
        // call, and one at the call's first message step, show nothing.
        library.total = round == 0 ? 0 : 300;
        library.current = round == 0 ? 0 : 300;
        bool tickedBefore = false;
        // A zero timeout fires from the event loop while the download is being prepared, before
        // LoadFile. A tick there sees the previous run's 300 of 300 and must still show waiting.
        QTimer::singleShot(0, form, [&] {
            tickedBefore = true;
            Tick();
            EXPECT_EQ(form->lblStateText->text(), "Wait for Download...");
        });
        std::vector<QString> labels;
        // The first step replays the stale counters inside the call. A percentage appears only
        // after the counters have gone through 0 and the boot block, at {300,2}.
        library.during = [&] {
            const std::pair<int32_t, int32_t> steps[] = {
                {library.total, library.current}, {0, 0}, {1, 1}, {300, 1}, {300, 2}};
            for (const auto& [total, current] : steps) {
                library.total = total;
                library.current = current;
                Tick();
                labels.push_back(form->lblStateText->text());
                // Until the last step, the timers keep running and the bar stays 0 because nothing
                // has been counted yet.
                if (labels.size() < 5) {
                    EXPECT_TRUE(window->tmrUpdtFirmware1->isActive());
                    EXPECT_TRUE(window->tmrUpdtFirmware2->isActive());
                    EXPECT_EQ(form->ProgressBar1->value(), 0);
                }
            }
            // Finishing the counters lets the timers stop as in a real download, so the next round
            // starts with them idle.
            library.current = 300;
            Tick();
        };
        form->cmdDownload->click();
        // This proves that the zero-timeout check really ran during the click; otherwise its
        // expectation would never have been tested.
        EXPECT_TRUE(tickedBefore);
        EXPECT_EQ(labels, std::vector<QString>({"Wait for Download...", "Wait for Download...",
                                                "Wait for Download...", "Wait for Download...",
                                                "Downloading... 1%"}));
        EXPECT_EQ(form->lblStateText->text(), "Success!!");
    }
}

// The timers may miss the last blocks: a download the library reports done
// shows its last block and 100% once the call returns; any other result
// keeps the display where the timers left it.
TEST_F(UpdateFirmware, ADoneDownloadEndsAtItsLastBlock) {
    // One row per library result: the bar and label while the controller settles and at the end.
    // Only result 0 has a settling pause.
    struct Case {
        const char* what;
        uint8_t result;
        int value;             // the bar after the call
        const char* settling;  // the label while the controller settles (result 0)
        const char* final;     // the label at the end
    };
    const Case cases[] = {
        {"done", 0, 300, "Downloading... 100%", "Success!!"},
        {"failed", 3, 297, "", "Download failed!"},
        {"another result", 9, 297, "", "Downloading... 99%"},
    };
    Put("QK72B_11.exe", "image");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        library.result = c.result;
        library.during = [&] {
            // The timers see 297 of 300, so the last three blocks are missed, as described above.
            library.total = 300;
            library.current = 0;
            Tick();
            library.current = 297;
            Tick();
            EXPECT_EQ(form->ProgressBar1->value(), 297);
        };
        AnswerDir(kListing11);
        // The "dir" answer is kept and chained, so the wrapper below can also sample the display
        // at the 3500 ms settling pause.
        const auto answer = onSleep;
        QString settling;
        int valueSettling = -1;
        onSleep = [&](int ms) {
            if (ms == 3500) {
                settling = form->lblStateText->text();
                valueSettling = form->ProgressBar1->value();
            }
            answer(ms);
        };
        form->cmdDownload->click();
        EXPECT_EQ(settling, c.settling);
        // The other results never reach the 3500 ms pause, so valueSettling keeps -1 and the label
        // stays empty.
        if (c.result == 0) {
            EXPECT_EQ(valueSettling, c.value);
        }
        EXPECT_EQ(form->ProgressBar1->maximum(), 300);
        EXPECT_EQ(form->ProgressBar1->value(), c.value);
        EXPECT_EQ(form->lblStateText->text(), c.final);
        EXPECT_FALSE(TimersActive());
    }
}

// This maps each library result to its label and message box. Result 0 then depends on the "dir"
// reply: without the firmware name in it, or with no reply at all, it becomes the read-only
// failure. Result 9 shows no box and keeps the last progress label, 2 of 4 = 50%.
TEST_F(UpdateFirmware, EachResultHasItsOutcome) {
    struct Case {
        const char* what;
        uint8_t result;
        std::string listing;  // the controller's "dir" reply, for result 0
        const char* label;
        const char* box;  // nullptr: no box
        MsgIcon icon;
        const char* title;
    };
    const Case cases[] = {
        {"success", 0, kListing11, "Success!!", "Download successfully!", MsgIcon::Information,
         "Success"},
        {"read-only", 0, "dir\r\nQK72B_10.EXE  76800\r\n",
         "Download Failed! Please remove read-only protection!",
         "Download Failed! Please remove read-only protection!", MsgIcon::Exclamation,
         "Read-Only Protection"},
        {"no dir reply at all", 0, "", "Download Failed! Please remove read-only protection!",
         "Download Failed! Please remove read-only protection!", MsgIcon::Exclamation,
         "Read-Only Protection"},
        {"port not opened", 1, "", "Invalid port number or COM is already Open!",
         "Invalid port number or COM is already Open!", MsgIcon::Exclamation, "COM3 Error"},
        {"file missing", 2, "", "File doesn't exist!", "File doesn't exist!", MsgIcon::Exclamation,
         "No Firmware"},
        {"transfer failed", 3, "", "Download failed!",
         "Download failed! Check COM port and wire connection!", MsgIcon::Critical, "Failed"},
        {"port number", 4, "", "Please select COM port: 1 ~ 15", "Please select COM port: 1 ~ 15",
         MsgIcon::Exclamation, "Wrong Selection"},
        {"another result", 9, "", "Downloading... 50%", nullptr, MsgIcon::None, ""},
    };
    Put("QK72B_11.exe", "image");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        sleeps.clear();
        library.result = c.result;
        library.during = [&] {
            library.total = 4;
            library.current = 0;
            Tick();
            library.current = 2;
            Tick();
        };
        AnswerDir(c.listing);
        QString labelAtBox;
        // The label is captured at the moment the box opens, to prove it is set before the box
        // appears.
        messages.onShow = [&](const MessageRequest&) { labelAtBox = form->lblStateText->text(); };
        form->cmdDownload->click();
        if (c.box) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, c.box);
            EXPECT_EQ(messages.shown[0].icon, c.icon);
            EXPECT_EQ(messages.shown[0].title, c.title);
            EXPECT_EQ(labelAtBox, c.label);  // the label first
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
        EXPECT_EQ(form->lblStateText->text(), c.label);
        // Only result 0 goes on to the settling pause and the "dir" exchange; every other result
        // stops after the 300 ms probe.
        EXPECT_EQ(sleeps, c.result == 0 ? std::vector<int>({300, 3500, 120, 200})
                                        : std::vector<int>({300}));
        EXPECT_FALSE(TimersActive());
        EXPECT_EQ(ControlsEnabled(), kIdle);
        EXPECT_FALSE(Globals().DownloadBusy);
        EXPECT_EQ(pty.OtherSlaveDescriptors(), 0);
    }
}

// Names matched in lower case, an empty file, and a 36-character name (6 + 26 + 4) are all not
// taken as firmware files. The check stops the download before the boot file, the probe or the
// library are touched.
TEST_F(UpdateFirmware, WithoutAFirmwareFileNothingIsTouched) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, QByteArray>> files;
    };
    const QByteArray long36 = "QK72B_" + QByteArray(26, 'a') + ".exe";
    const Case cases[] = {
        {"no file", {{"firmware.exe", "image"}, {"qk72b_11.exe", "image"}}},
        {"an empty one", {{"QK72B_11.exe", ""}}},
        {"a name of 36 characters", {{long36.constData(), "image"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        for (const auto& [name, content] : c.files) Put(name, content);
        Put("autoexec.bat", "QK72B_10.exe\r\n");
        form->lblStateText->setText(QStringLiteral("before"));
        QString labelAtBox;
        messages.onShow = [&](const MessageRequest&) { labelAtBox = form->lblStateText->text(); };
        form->cmdDownload->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Firmware files not found!");
        EXPECT_EQ(messages.shown[0].title, "No File");
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
        // The label "before" is cleared before the box appears and set to the message after it.
        EXPECT_EQ(labelAtBox, "");  // the box first
        EXPECT_EQ(form->lblStateText->text(), "Firmware files not found!");
        EXPECT_EQ(Content("autoexec.bat"), "QK72B_10.exe\r\n");
        EXPECT_TRUE(sleeps.empty());  // no probe
        EXPECT_EQ(library.binds, 0);
        EXPECT_TRUE(library.calls.empty());
        EXPECT_EQ(ControlsEnabled(), kIdle);
        // The case's files are removed so the next case does not find them. The boot file is
        // rewritten by Put in every case.
        for (const auto& [name, content] : c.files) QFile::remove(Path(name));
    }
}

// The folder starts without a boot file. One is created, and it names QK72B_11.EXE rather than
// QK72B_10.exe.
TEST_F(UpdateFirmware, TheBootFileIsCreatedAndNamesTheLastFirmwareFile) {
    Put("QK72B_10.exe", "old");
    Put("QK72B_11.EXE", "new");
    AnswerDir("QK72B_11.EXE");
    form->cmdDownload->click();
    EXPECT_EQ(Content("autoexec.bat"), "QK72B_11.EXE\r\n");
    ASSERT_EQ(library.calls.size(), 1u);
    EXPECT_EQ(library.calls[0], (LoadFileCall{3, "autoexec.bat", "QK72B_11.EXE"}));
    EXPECT_EQ(form->lblStateText->text(), "Success!!");
}

TEST_F(UpdateFirmware, ABootFileThatCannotBeWrittenStopsBeforeTheProbe) {
    Put("QK72B_11.exe", "image");
    Put("target.txt", "QK72B_10.exe\r\n");
    // This makes the boot file a symbolic link. The write fails without following the link, so
    // target.txt keeps its content. The message is the file name followed by the system's error
    // text.
    ASSERT_EQ(::symlink("target.txt", Path("autoexec.bat").toLocal8Bit().constData()), 0);
    QString labelAtBox;
    messages.onShow = [&](const MessageRequest&) { labelAtBox = form->lblStateText->text(); };
    form->cmdDownload->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "autoexec.bat: Too many levels of symbolic links");
    EXPECT_EQ(messages.shown[0].title, "No Firmware");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(labelAtBox, "autoexec.bat: Too many levels of symbolic links");
    EXPECT_EQ(form->lblStateText->text(), "autoexec.bat: Too many levels of symbolic links");
    EXPECT_EQ(Content("target.txt"), "QK72B_10.exe\r\n");
    EXPECT_TRUE(sleeps.empty());
    EXPECT_TRUE(library.calls.empty());
    EXPECT_EQ(ControlsEnabled(), kIdle);
    EXPECT_FALSE(Globals().DownloadBusy);

    // A folder of that name.
    messages.shown.clear();
    // A folder in the boot file's place fails the same way, with the system's text for a
    // directory.
    QFile::remove(Path("autoexec.bat"));
    ASSERT_TRUE(QDir(ProgramFolder()).mkdir("autoexec.bat"));
    form->cmdDownload->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "autoexec.bat: Is a directory");
    EXPECT_TRUE(library.calls.empty());
}

TEST_F(UpdateFirmware, APortThatDoesNotOpenIsAPortError) {
    Put("QK72B_11.exe", "image");
    ::setenv("NXK_COM3", "/nonexistent/ttyQ", 1);
    QString labelAtBox = "unset";
    messages.onShow = [&](const MessageRequest&) { labelAtBox = form->lblStateText->text(); };
    form->cmdDownload->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "COM Error");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(messages.shown[0].text.isEmpty());
    EXPECT_EQ(labelAtBox, "");  // the box first
    EXPECT_EQ(form->lblStateText->text(), messages.shown[0].text);
    EXPECT_TRUE(sleeps.empty());
    // The port is opened before the library is bound, so a port failure leaves the library
    // untouched.
    EXPECT_EQ(library.binds, 0);
    EXPECT_TRUE(library.calls.empty());
    EXPECT_FALSE(TimersActive());
    EXPECT_EQ(ControlsEnabled(), kIdle);
    EXPECT_EQ(Content("autoexec.bat"), "QK72B_11.exe\r\n");  // prepared before the probe
}

// The bind is attempted only after the 300 ms probe has opened the port. Its error text is shown
// verbatim as a COM Error, and nothing is downloaded.
TEST_F(UpdateFirmware, AMissingLibraryFunctionIsAPortErrorNamingIt) {
    Put("QK72B_11.exe", "image");
    library.missing = "The device library libNX_K4720B_API.so has no function NXK_LoadInfo.";
    form->cmdDownload->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "The device library libNX_K4720B_API.so has no function NXK_LoadInfo.");
    EXPECT_EQ(messages.shown[0].title, "COM Error");
    EXPECT_EQ(form->lblStateText->text(),
              "The device library libNX_K4720B_API.so has no function NXK_LoadInfo.");
    EXPECT_EQ(sleeps, std::vector<int>{300});  // after the probe
    EXPECT_TRUE(library.calls.empty());
    EXPECT_FALSE(TimersActive());
    EXPECT_EQ(ControlsEnabled(), kIdle);
}

TEST_F(UpdateFirmware, ATypedPortThatIsNoListItemIsAWrongSelection) {
    Put("QK72B_11.exe", "image");
    // A typed name that is no list item is refused before the boot file is prepared. The
    // remembered index keeps its old value, 5.
    Globals().DownloadComIndex = 5;
    form->cboComPort->setText(QStringLiteral("COM16"));
    form->cmdDownload->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Please select COM port: 1 ~ 15");
    EXPECT_EQ(messages.shown[0].title, "Wrong Selection");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(form->lblStateText->text(), "Please select COM port: 1 ~ 15");
    EXPECT_EQ(Globals().DownloadComIndex, 5);
    EXPECT_EQ(Content("autoexec.bat"), "<none>");
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(library.binds, 0);
    EXPECT_EQ(ControlsEnabled(), kIdle);

    // The typed name of a list item is that item.
    messages.shown.clear();
    // Typing the text of an existing item counts as choosing that item, here port 3.
    form->cboComPort->setText(QStringLiteral("COM3"));
    AnswerDir(kListing11);
    form->cmdDownload->click();
    ASSERT_EQ(library.calls.size(), 1u);
    EXPECT_EQ(library.calls[0].port, 3);
}

// While LoadFile runs, the dialog is closed, deleted and opened again from the main menu. The new
// dialog shows the busy state and COM3.
TEST_F(UpdateFirmware, ADialogOpenedAgainDuringADownloadShowsItBusy) {
    Put("QK72B_11.exe", "image");
    AnswerDir(kListing11);
    UpdateFirmwareForm* reopened = nullptr;
    library.during = [&] {
        // The close box still works; the download goes on.
        form->close();
        DeleteDiscarded();
        EXPECT_FALSE(Forms::IsLoaded<UpdateFirmwareForm>());
        window->mnu_ByComFirmware->trigger();
        reopened = Forms::IfLoaded<UpdateFirmwareForm>();
        ASSERT_NE(reopened, nullptr);
        EXPECT_TRUE(OwnVisible(reopened));
        EXPECT_EQ(reopened->cboComPort->listIndex(), 2);
        EXPECT_EQ(ControlsEnabled(), kBusy);
        // A second download, an exchange of the other dialog: nothing.
        reopened->cmdDownload_Click();
        reopened->cmdExit_Click();
        EXPECT_TRUE(Forms::IsLoaded<UpdateFirmwareForm>());
        GetNetByComForm& network = Forms::Show<GetNetByComForm>();
        network.cmdGetSetting->click();
        EXPECT_EQ(network.lblMsg->text(), "");
        // The progress shows in the dialog loaded now.
        library.total = 4;
        library.current = 0;
        Tick();
        library.current = 2;
        Tick();
        EXPECT_EQ(reopened->lblStateText->text(), "Downloading... 50%");
        EXPECT_EQ(reopened->ProgressBar1->value(), 2);
    };
    form->cmdDownload->click();
    ASSERT_EQ(library.calls.size(), 1u);
    EXPECT_EQ(sleeps, std::vector<int>({300, 3500, 120, 200}));
    // The result lands in the reopened dialog, which is still the one loaded.
    ASSERT_EQ(Forms::IfLoaded<UpdateFirmwareForm>(), reopened);
    EXPECT_EQ(reopened->lblStateText->text(), "Success!!");
    EXPECT_EQ(ControlsEnabled(), kIdle);
}

TEST_F(UpdateFirmware, HelpShowsItsHelpWindow) {
    form->cmdHelp->click();
    ASSERT_TRUE(Forms::IsLoaded<HelpForUpdateFirmwareForm>());
    EXPECT_TRUE(OwnVisible(&Forms::Get<HelpForUpdateFirmwareForm>()));
}

// Closing the dialog mid-download is allowed. A tick with no dialog does nothing, and the outcome
// box, the busy flag and the network menu are still handled when the call returns.
TEST_F(UpdateFirmware, ADownloadGoesOnWithoutItsDialog) {
    Put("QK72B_11.exe", "image");
    AnswerDir(kListing11);
    library.during = [&] {
        form->close();
        DeleteDiscarded();
        library.total = 4;
        library.current = 4;
        Tick();  // nothing to show it in
    };
    form->cmdDownload->click();
    EXPECT_FALSE(Forms::IsLoaded<UpdateFirmwareForm>());
    ASSERT_EQ(messages.shown.size(), 1u);  // the outcome's box is shown all the same
    EXPECT_EQ(messages.shown[0].title, "Success");
    EXPECT_FALSE(Globals().DownloadBusy);
    EXPECT_TRUE(window->mnu_ByComNetwork->isEnabled());
}

TEST_F(UpdateFirmware, ExitIsIgnoredWhileTheDownloadIsPrepared) {
    Put("QK72B_11.exe", "image");
    AnswerDir(kListing11);
    // Events run during the 150 ms between starting the two timers, before
    // the controls are disabled.
    bool clicked = false;
    // The zero timeout fires in that gap. The Exit and second Download clicks are ignored, as the
    // single LoadFile call and the still-loaded dialog show.
    QTimer::singleShot(0, form, [&] {
        clicked = true;
        form->cmdExit->click();
        form->cmdDownload->click();
    });
    form->cmdDownload->click();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(Forms::IsLoaded<UpdateFirmwareForm>());
    EXPECT_EQ(library.calls.size(), 1u);
    // Once the download is over, Exit unloads the dialog again.
    form->cmdExit->click();
    EXPECT_FALSE(Forms::IsLoaded<UpdateFirmwareForm>());
}

// With no scripted library registered, the one in use is the real device library. Binding it must
// succeed and its calls must show no box.
TEST(FirmwareLibraryBinding, BindsTheDeviceLibrarysFunctions) {
    ScriptedMessages messages;
    FirmwareLibrary& library = FirmwareLibraryInUse();
    EXPECT_EQ(library.Bind(), std::nullopt);
    // Port 0 is refused before anything is touched.
    EXPECT_EQ(library.LoadFile(0, "autoexec.bat", "QK72B_11.exe"), 4);
    int32_t total = -1, current = -1;
    library.LoadInfo(total, current);
    EXPECT_GE(total, 0);
    EXPECT_GE(current, 0);
    EXPECT_TRUE(messages.shown.empty());
}
