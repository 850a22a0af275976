// The firmware file set in a folder: finding the firmware and boot files,
// preparing the boot file, and the version check of the directory listing.
#include "aux_windows/firmware_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

// A file to create in the test folder; a null content means a folder is made instead.
struct FileSpec {
    const char* name;
    const char* content;  // nullptr: a folder
};

// Each test gets its own temporary folder, and Clear replaces it so that the cases of a table
// never see each other's files.
class FirmwareFolder : public ::testing::Test {
  protected:
    QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // An ASSERT inside this void helper only leaves the helper, so the calling test keeps running
    // after a failed creation.
    void Put(const FileSpec& file) const {
        if (!file.content) {
            ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(file.name)));
            return;
        }
        QFile f(Path(QString::fromLatin1(file.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content is written without its terminator, so an empty string makes a zero-byte
        // file.
        f.write(file.content);
    }

    QByteArray Content(const char* name) const {
        QFile f(Path(QString::fromLatin1(name)));
        // The marker text keeps a missing or unreadable file apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // The old folder is removed and a new QTemporaryDir makes a fresh folder in its place.
    void Clear() {
        folder.remove();
        folder = QTemporaryDir();
        ASSERT_TRUE(folder.isValid());
    }

    QTemporaryDir folder;
};

// "QK72B_" (6) plus 25 letters plus ".exe" (4) gives 35 characters; kLong36 has one letter more.
const QString kLong35 = QStringLiteral("QK72B_") + QString(25, QLatin1Char('a')) + ".exe";
const QString kLong36 = QStringLiteral("QK72B_") + QString(26, QLatin1Char('a')) + ".exe";

}  // namespace

// A firmware file qualifies only if it is a non-empty regular file of at most 35 characters whose
// name begins with the pattern's first six characters and ends in exactly ".exe" or ".EXE". Of the
// files that qualify, the last in byte order wins: 'E' is below 'e', so "QK72B_12.exe" beats
// "QK72B_12.EXE". A pattern that is neither that prefix nor "autoexec.bat" gives -2. The boot file
// must match its name exactly, even when empty.
TEST_F(FirmwareFolder, FindsTheLastQualifyingFileInByteOrder) {
    struct Case {
        const char* what;
        std::vector<FileSpec> files;
        const char* pattern;
        const char* name;
        int16_t status;
    };
    // The arrays are kept alive so that the constData pointers stored in the cases stay valid.
    const QByteArray long35 = kLong35.toLatin1();
    const QByteArray long36 = kLong36.toLatin1();
    const std::vector<Case> cases = {
        {"empty folder", {}, "QK72B_", "FileNotFound!", -1},
        {"two versions",
         {{"QK72B_11.EXE", "b"}, {"QK72B_10.exe", "a"}},
         "QK72B_",
         "QK72B_11.EXE",
         1},
        {"upper-case extension sorts first",
         {{"QK72B_12.exe", "a"}, {"QK72B_12.EXE", "b"}},
         "QK72B_",
         "QK72B_12.exe",
         1},
        {"names compare case-sensitively",
         {{"qk72b_12.exe", "a"}, {"QK72B_12.Exe", "b"}, {"QK72B_12.ex", "c"}},
         "QK72B_",
         "FileNotFound!",
         -1},
        {"an empty firmware file does not qualify",
         {{"QK72B_13.exe", ""}},
         "QK72B_",
         "FileNotFound!",
         -1},
        {"an empty one is passed over",
         {{"QK72B_10.exe", "a"}, {"QK72B_13.exe", ""}},
         "QK72B_",
         "QK72B_10.exe",
         1},
        {"35 characters qualify", {{long35.constData(), "a"}}, "QK72B_", long35.constData(), 1},
        {"36 characters do not", {{long36.constData(), "a"}}, "QK72B_", "FileNotFound!", -1},
        {"a folder does not qualify", {{"QK72B_99.exe", nullptr}}, "QK72B_", "FileNotFound!", -1},
        {"the rest of the pattern is not compared",
         {{"QK72B_10.exe", "a"}},
         "QK72B_99.exe",
         "QK72B_10.exe",
         1},
        {"boot file",
         {{"autoexec.bat", "x"}, {"QK72B_10.exe", "a"}},
         "autoexec.bat",
         "autoexec.bat",
         1},
        {"an empty boot file is found", {{"autoexec.bat", ""}}, "autoexec.bat", "autoexec.bat", 1},
        {"boot file in capitals", {{"AUTOEXEC.BAT", "x"}}, "autoexec.bat", "FileNotFound!", -1},
        {"boot file as a folder", {{"autoexec.bat", nullptr}}, "autoexec.bat", "FileNotFound!", -1},
        {"another pattern", {{"QK72B_10.exe", "a"}}, "firmware.exe", "InvalidFileName!", -2},
        {"a pattern of five prefix characters",
         {{"QK72B_10.exe", "a"}},
         "QK72B",
         "InvalidFileName!",
         -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        for (const FileSpec& f : c.files) Put(f);
        QString name;
        // Status starts at 0, so each expected -1, -2 or 1 must have been written by the call.
        int16_t status = 0;
        FindFirmwareFile(folder.path(), QString::fromLatin1(c.pattern), name, status);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(status, c.status);
    }
}

// A link named like firmware is passed over even when it points to a regular file.
TEST_F(FirmwareFolder, LinksAreNoPlainFiles) {
    Put({"target.exe", "image"});
    ASSERT_EQ(::symlink("target.exe", Path("QK72B_10.exe").toLocal8Bit().constData()), 0);
    QString name;
    int16_t status = 0;
    FindFirmwareFile(folder.path(), "QK72B_", name, status);
    EXPECT_EQ(status, -1);
}

TEST_F(FirmwareFolder, AMissingFolderHoldsNoFile) {
    QString name;
    int16_t status = 0;
    FindFirmwareFile(Path("missing"), "QK72B_", name, status);
    EXPECT_EQ(name, "FileNotFound!");
    EXPECT_EQ(status, -1);
}

// The first line of the boot file has to name the firmware. It is kept when its first 12
// characters equal the name, and CR LF or LF alone may follow. Otherwise the whole file is
// replaced by the name plus CR LF, and the later lines are lost. A shorter name such as
// "QK72B_1.exe" never matches a line that goes on after it, and a name longer than 12 characters
// never matches at all.
TEST_F(FirmwareFolder, TheBootFileNamesTheFirmwareFile) {
    struct Case {
        const char* what;
        const char* before;  // nullptr: no boot file
        const char* firmware;
        const char* after;
    };
    const Case cases[] = {
        {"absent: created", nullptr, "QK72B_11.exe", "QK72B_11.exe\r\n"},
        {"another version: rewritten", "QK72B_10.exe\r\n", "QK72B_11.exe", "QK72B_11.exe\r\n"},
        {"same name and more lines: kept", "QK72B_11.exe\r\nREM x\r\n", "QK72B_11.exe",
         "QK72B_11.exe\r\nREM x\r\n"},
        {"same name, line feed only: kept", "QK72B_11.exe\nREM x", "QK72B_11.exe",
         "QK72B_11.exe\nREM x"},
        {"empty: rewritten", "", "QK72B_11.exe", "QK72B_11.exe\r\n"},
        {"only the first 12 characters count", "QK72B_11.exeXYZ\r\n", "QK72B_11.exe",
         "QK72B_11.exeXYZ\r\n"},
        {"a shorter name must end the line", "QK72B_1.exeX\r\n", "QK72B_1.exe", "QK72B_1.exe\r\n"},
        {"a longer name is always rewritten", "QK72B_11b.exe\r\nREM x\r\n", "QK72B_11b.exe",
         "QK72B_11b.exe\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        if (c.before) Put({"autoexec.bat", c.before});
        // No value means success; a failure returns "autoexec.bat: " followed by the system's
        // error text.
        EXPECT_EQ(PrepareBootFile(folder.path(), QString::fromLatin1(c.firmware)), std::nullopt);
        EXPECT_EQ(Content("autoexec.bat"), c.after);
    }
}

// The expected text is the ELOOP message, so a link in the boot file's place is refused instead of
// being followed to its target.
TEST_F(FirmwareFolder, ABootFileThatIsNoRegularFileIsNotTouched) {
    // A link: neither read nor written through, whatever it points to.
    Put({"elsewhere.txt", "QK72B_10.exe\r\n"});
    ASSERT_EQ(::symlink("elsewhere.txt", Path("autoexec.bat").toLocal8Bit().constData()), 0);
    EXPECT_EQ(PrepareBootFile(folder.path(), "QK72B_11.exe"),
              "autoexec.bat: Too many levels of symbolic links");
    EXPECT_EQ(Content("elsewhere.txt"), "QK72B_10.exe\r\n");

    // A dangling link is not created through either.
    Clear();
    ASSERT_EQ(::symlink("nowhere.txt", Path("autoexec.bat").toLocal8Bit().constData()), 0);
    EXPECT_EQ(PrepareBootFile(folder.path(), "QK72B_11.exe"),
              "autoexec.bat: Too many levels of symbolic links");
    // The dangling link's target must still not exist afterwards.
    EXPECT_FALSE(QFile::exists(Path("nowhere.txt")));

    Clear();
    Put({"autoexec.bat", nullptr});
    EXPECT_EQ(PrepareBootFile(folder.path(), "QK72B_11.exe"), "autoexec.bat: Is a directory");

    // A pipe without a reader: no wait.
    Clear();
    ASSERT_EQ(::mkfifo(Path("autoexec.bat").toLocal8Bit().constData(), 0600), 0);
    // The expected text is the ENXIO message, so opening the pipe fails at once instead of waiting
    // for a reader.
    EXPECT_EQ(PrepareBootFile(folder.path(), "QK72B_11.exe"),
              "autoexec.bat: No such device or address");
}

TEST_F(FirmwareFolder, ABootFileWithoutPermissionIsReported) {
    // The superuser ignores permission bits, so the refusals below could not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    Put({"autoexec.bat", "QK72B_10.exe\r\n"});
    ASSERT_EQ(::chmod(Path("autoexec.bat").toLocal8Bit().constData(), 0444), 0);
    // Write permission is needed only when the file must be rewritten; the read-only file keeps
    // its old content.
    EXPECT_EQ(PrepareBootFile(folder.path(), "QK72B_11.exe"), "autoexec.bat: Permission denied");
    EXPECT_EQ(Content("autoexec.bat"), "QK72B_10.exe\r\n");
    // A read-only file that already names the firmware is fine.
    EXPECT_EQ(PrepareBootFile(folder.path(), "QK72B_10.exe"), std::nullopt);

    // With mode 0000 even reading fails, so a file that already matches is reported too.
    ASSERT_EQ(::chmod(Path("autoexec.bat").toLocal8Bit().constData(), 0000), 0);
    EXPECT_EQ(PrepareBootFile(folder.path(), "QK72B_10.exe"), "autoexec.bat: Permission denied");
}

// The two characters after the listing's first "_" are compared with those after the firmware
// name's "_", case-sensitively. The result is 0 when they match and 1 otherwise, including when
// fewer than two characters follow. With no "_" at all, the listing's first two characters are
// used, so "11 files" matches.
TEST(CompareFirmwareVersion, ComparesTheTwoCharactersAfterTheFirstUnderscore) {
    struct Case {
        const char* firmware;
        const char* listing;
        uint8_t result;
    };
    const Case cases[] = {
        {"QK72B_11.exe", "dir\r\nAUTOEXEC.BAT  30\r\nQK72B_11.EXE  90000\r\n", 0},
        {"QK72B_11.exe", "dir\r\nQK72B_10.EXE  90000\r\n", 1},
        {"QK72B_ab.exe", "QK72B_AB.EXE", 1},
        {"QK72B_11.exe", "11 files", 0},  // no "_": the first two characters
        {"QK72B_11.exe", "dir\r\n", 1},
        {"QK72B_11.exe", "", 1},
        {"QK72B_11.exe", "x_1", 1},
        {"QK72B_11.exe", "A_B_11", 1},  // the first "_" only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            CompareFirmwareVersion(QString::fromLatin1(c.firmware), QString::fromLatin1(c.listing)),
            c.result)
            << c.listing;
    }
}
