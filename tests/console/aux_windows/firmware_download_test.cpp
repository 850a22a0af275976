// The firmware download's texts: the progress label and the outcome rows.
#include "aux_windows/firmware_download.h"

#include <gtest/gtest.h>

// The percentage is current/total rounded half up: 111/300 is 37, 3/200 (1.5) gives 2, 5/200 (2.5)
// gives 3, and 299/300 (99.67) gives 100. The INT32_MAX case requires that the multiplication by
// 100 does not overflow.
TEST(FirmwareProgress, APercentageOfWholeBlocksHalvesUp) {
    struct Case {
        int32_t current, total;
        const char* text;
    };
    const Case cases[] = {
        {2, 300, "Downloading... 1%"},
        {111, 300, "Downloading... 37%"},
        {299, 300, "Downloading... 100%"},
        {300, 300, "Downloading... 100%"},
        {3, 200, "Downloading... 2%"},
        {5, 200, "Downloading... 3%"},
        {2, 2, "Downloading... 100%"},
        {2, 16777216, "Downloading... 0%"},
        {2147483647, 2147483647, "Downloading... 100%"},
    };
    // The current value is streamed with a failure so that the failing case can be identified.
    for (const Case& c : cases) EXPECT_EQ(ProgressText(c.current, c.total), c.text) << c.current;
}

// Each outcome maps to a label text, a message-box text, an icon, a title and the boxFirst order
// flag. The port number shows up only in the "COM12 Error" title, and the reason text is used only
// by PortError and BootFileError.
TEST(FirmwareOutcomes, EveryOutcomeHasItsRow) {
    struct Case {
        DownloadOutcome outcome;
        const char* label;
        const char* box;
        MsgIcon icon;
        const char* title;
        bool boxFirst;
    };
    const Case cases[] = {
        {DownloadOutcome::Success, "Success!!", "Download successfully!", MsgIcon::Information,
         "Success", false},
        {DownloadOutcome::ReadOnly, "Download Failed! Please remove read-only protection!",
         "Download Failed! Please remove read-only protection!", MsgIcon::Exclamation,
         "Read-Only Protection", false},
        {DownloadOutcome::PortNotOpened, "Invalid port number or COM is already Open!",
         "Invalid port number or COM is already Open!", MsgIcon::Exclamation, "COM12 Error", false},
        {DownloadOutcome::FileMissing, "File doesn't exist!", "File doesn't exist!",
         MsgIcon::Exclamation, "No Firmware", false},
        {DownloadOutcome::TransferFailed, "Download failed!",
         "Download failed! Check COM port and wire connection!", MsgIcon::Critical, "Failed",
         false},
        {DownloadOutcome::WrongPort, "Please select COM port: 1 ~ 15",
         "Please select COM port: 1 ~ 15", MsgIcon::Exclamation, "Wrong Selection", false},
        {DownloadOutcome::NoFirmwareFile, "Firmware files not found!", "Firmware files not found!",
         MsgIcon::Critical, "No File", true},
        {DownloadOutcome::PortError, "why", "why", MsgIcon::Exclamation, "COM Error", true},
        {DownloadOutcome::BootFileError, "why", "why", MsgIcon::Exclamation, "No Firmware", false},
    };
    for (const Case& c : cases) {
        // Port 12 and the reason "why" are passed to every outcome, so the rows show which
        // outcomes ignore them.
        const OutcomeReport r = DescribeOutcome(c.outcome, 12, QStringLiteral("why"));
        SCOPED_TRACE(c.label);
        EXPECT_EQ(r.label, c.label);
        EXPECT_EQ(r.box, c.box);
        EXPECT_EQ(r.icon, c.icon);
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.boxFirst, c.boxFirst);
    }
}

TEST(FirmwareOutcomes, LibraryResults) {
    // A result of 0 gives no outcome, and so do codes outside 1 to 4, such as 5 and 255.
    EXPECT_EQ(OutcomeOfResult(0), std::nullopt);
    EXPECT_EQ(OutcomeOfResult(1), DownloadOutcome::PortNotOpened);
    EXPECT_EQ(OutcomeOfResult(2), DownloadOutcome::FileMissing);
    EXPECT_EQ(OutcomeOfResult(3), DownloadOutcome::TransferFailed);
    EXPECT_EQ(OutcomeOfResult(4), DownloadOutcome::WrongPort);
    EXPECT_EQ(OutcomeOfResult(5), std::nullopt);
    EXPECT_EQ(OutcomeOfResult(255), std::nullopt);
}
