// The record of Param.log: pure byte codec and the file functions.
#include "state/settings_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <string>

#include "param_log_records.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // If the file cannot be opened, the marker text is returned so the comparison fails visibly
    // instead of matching an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failing ASSERT here returns only from this helper, not from the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// What has the name, links not followed, down to its inode, size and time
// of change: everything a refused write must leave as it was.
std::string Describe(const QString& path) {
    // Uses lstat, not stat. A link is described as itself with its target named, a FIFO is never
    // opened, and an absent path reads "nothing".
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) return "nothing";
    // The change time includes nanoseconds, so any write, rename-over or permission change between
    // two calls gives a different text.
    std::string text = std::to_string(st.st_mode) + " inode " + std::to_string(st.st_ino) +
                       " size " + std::to_string(st.st_size) + " changed " +
                       std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
    if (S_ISLNK(st.st_mode)) text += " link to " + QFileInfo(path).symLinkTarget().toStdString();
    return text;
}

}  // namespace

TEST(SettingsRecord, DefaultsMakeTheDefaultRecord) {
    const QByteArray bytes = EncodeSettingsRecord(RecordFromSettings(DefaultSettings()));
    // 39 bytes = a 15-byte address plus six ranges of 4 bytes each.
    EXPECT_EQ(bytes.size(), 39);
    EXPECT_EQ(bytes, kDefaultRecord);
}

TEST(SettingsRecord, ReadsTheFirst39BytesOfAFile) {
    struct Case {
        const char* name;
        QByteArray file;
        ConsoleSettings expected;
    };
    const QByteArray blank15(15, ' ');
    // A first byte of 0 means defaults, whatever follows. A short file keeps its 8 address
    // characters, padded with seven NULs. Cut after 21 bytes, the second range keeps only two of
    // its bytes yet still reads 3000. The byte E9 reads as é, so the address is decoded as
    // Latin-1.
    const Case cases[] = {
        {"empty file: defaults", QByteArray(), DefaultSettings()},
        {"first byte 0: defaults whatever follows",
         Record(QByteArray(15, '\0'), {1, 2, 3, 4, 5, 6}), DefaultSettings()},
        {"record",
         Record("10.1.2.3       ", {-5, 10, -20, 40, 0, 100}),
         {"10.1.2.3       ", {-5, 10, -20, 40, 0, 100}}},
        {"fifteen characters",
         Record("255.255.255.255", {0, 1, 0, 1, 0, 1}),
         {"255.255.255.255", {0, 1, 0, 1, 0, 1}}},
        {"blank address is an address",
         Record(blank15, {0, 3000, 0, 3000, 0, 2000}),
         {QString(15, ' '), {0, 3000, 0, 3000, 0, 2000}}},
        {"short file: missing bytes read as 0",
         QByteArray("10.0.0.7"),
         {QStringLiteral("10.0.0.7") + QString(7, QChar(0)), {0, 0, 0, 0, 0, 0}}},
        {"short inside the ranges",
         Record("10.0.0.7       ", {0, 3000, 0, 0, 0, 0}).left(21),
         {"10.0.0.7       ", {0, 3000, 0, 0, 0, 0}}},
        {"longer file: only the record counts",
         Record("10.0.0.9       ", {1, 2, 3, 4, 5, 6}) + "TRAILING BYTES",
         {"10.0.0.9       ", {1, 2, 3, 4, 5, 6}}},
        {"8-bit text",
         Record("caf\xE9           ", {0, 1, 0, 1, 0, 1}),
         {QStringLiteral("caf\u00E9           "), {0, 1, 0, 1, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettingsFromRecord(DecodeSettingsRecord(c.file)), c.expected);
    }
}

TEST(SettingsRecord, WritesAddressAndRanges) {
    struct Case {
        const char* name;
        ConsoleSettings settings;
        QByteArray expected;
    };
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    // Ranges round half to even: 2.5→2, 3.5→4, -2.5→-2, 0.5→0, while 2.4→2. 1e10 and -1e10 clamp
    // to the int32 limits and NaN becomes 0. An address is padded with blanks or cut to 15
    // characters, so ":502" is dropped. A character outside Latin-1 is written as '?'.
    const Case cases[] = {
        {"short address filled with blanks",
         {"10.0.0.1", {0, 1, 2, 3, 4, 5}},
         Record("10.0.0.1       ", {0, 1, 2, 3, 4, 5})},
        {"long address cut after 15",
         {"192.168.100.200:502", {0, 1, 2, 3, 4, 5}},
         Record("192.168.100.200", {0, 1, 2, 3, 4, 5})},
        {"empty address is blanks",
         {"", {0, 1, 2, 3, 4, 5}},
         Record(QByteArray(15, ' '), {0, 1, 2, 3, 4, 5})},
        {"halves to even",
         {"1.1.1.1", {2.5f, 3.5f, -2.5f, -3.5f, 0.5f, 2.4f}},
         Record("1.1.1.1        ", {2, 4, -2, -4, 0, 2})},
        {"beyond 32 bits: nearest 32-bit value, not a number: 0",
         {"1.1.1.1", {1e10f, -1e10f, std::numeric_limits<float>::quiet_NaN(), 7, 8, 9}},
         Record("1.1.1.1        ", {max, min, 0, 7, 8, 9})},
        {"outside Latin-1",
         {QStringLiteral("10.0.0.\u20AC"), {0, 0, 0, 0, 0, 0}},
         Record("10.0.0.?       ", {0, 0, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeSettingsRecord(RecordFromSettings(c.settings)), c.expected);
    }
}

TEST(SettingsRecord, PutKeepsTheBytesBehindTheRecord) {
    const SettingsRecord record = RecordFromSettings(DefaultSettings());
    // Input shorter than 39 bytes, whether empty or "abc", is replaced entirely. Only bytes after
    // the 39th survive, as "tail" shows.
    EXPECT_EQ(PutSettingsRecord(QByteArray(), record), kDefaultRecord);
    EXPECT_EQ(PutSettingsRecord(QByteArray("abc"), record), kDefaultRecord);
    EXPECT_EQ(PutSettingsRecord(QByteArray(39, 'x') + "tail", record), kDefaultRecord + "tail");
}

TEST(SettingsRecord, FileFixtures) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath("Param.log");
    const SettingsRecord fresh = RecordFromSettings({"10.9.8.7", {1, 2, 3, 4, 5, 6}});
    const QByteArray freshBytes = EncodeSettingsRecord(fresh);

    struct Case {
        const char* name;
        std::optional<QByteArray> before;  // nullopt: no file
        QByteArray afterWrite;
    };
    const Case cases[] = {
        {"absent file", std::nullopt, freshBytes},
        {"empty file", QByteArray(), freshBytes},
        {"short file", QByteArray("10.0.0.7"), freshBytes},
        {"longer file keeps its tail", kDefaultRecord + "\x01\x02tail",
         freshBytes + "\x01\x02tail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own "before" state. The file is removed first, and an absent
        // file is its own case.
        QFile::remove(path);
        if (c.before) WriteAll(path, *c.before);
        const std::optional<SettingsRecord> read = ReadSettingsFile(path);
        ASSERT_TRUE(read.has_value());
        // Even with no file, reading succeeds and yields what an empty byte array decodes to,
        // which is the defaults.
        EXPECT_EQ(*read, DecodeSettingsRecord(c.before.value_or(QByteArray())));
        EXPECT_TRUE(WriteSettingsFile(path, fresh));
        EXPECT_EQ(ReadAll(path), c.afterWrite);
    }
    // Nothing but Param.log is left in the folder (the temporary copy is gone).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Param.log"});
}

TEST(SettingsRecord, AFileThatCannotBeReadIsLeftAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath("Param.log");
    ASSERT_TRUE(QDir(dir.path()).mkdir("Param.log"));  // unreadable as a file, even for root
    // A folder at the path makes both the read and the write fail, and the folder is left in
    // place.
    EXPECT_FALSE(ReadSettingsFile(path).has_value());
    EXPECT_FALSE(WriteSettingsFile(path, RecordFromSettings(DefaultSettings())));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(SettingsRecord, OnlyARegularFileOfAtMost64KiBIsReadOrWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath("Param.log");
    const QByteArray name = QFile::encodeName(path);
    // The 39-byte record and its tail make 64 KiB.
    const QByteArray tail = QByteArray(64 * 1024 - 39, 'T');
    const QByteArray largest = Record("10.0.0.1       ", {1, 2, 3, 4, 5, 6}) + tail;
    struct Case {
        const char* name;
        std::function<void()> make;
        bool readable;
    };
    const Case cases[] = {
        {"link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", name), 0); }, false},
        {"link to /dev/null", [&] { ASSERT_EQ(::symlink("/dev/null", name), 0); }, false},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(name, 0644), 0); }, false},
        {"link to a FIFO",
         [&] {
             // The FIFO is created next to Param.log under the ".fifo" name, and Param.log is only
             // a link to it.
             ASSERT_EQ(::mkfifo(name + ".fifo", 0644), 0);
             ASSERT_EQ(::symlink(name + ".fifo", name), 0);
         },
         false},
        {"100 MB file",
         [&] {
             WriteAll(path, kDefaultRecord);
             // Extends the default record to 100 MB with truncate, far past the 64 KiB limit.
             ASSERT_EQ(::truncate(name, 100'000'000), 0);
         },
         false},
        {"one byte over 64 KiB", [&] { WriteAll(path, largest + "x"); }, false},
        {"folder", [&] { ASSERT_TRUE(QDir(dir.path()).mkdir("Param.log")); }, false},
        {"dangling link", [&] { ASSERT_EQ(::symlink("nowhere/Param.log", name), 0); }, false},
        {"link to itself", [&] { ASSERT_EQ(::symlink("Param.log", name), 0); }, false},
        {"exactly 64 KiB", [&] { WriteAll(path, largest); }, true},
    };
    const SettingsRecord fresh = RecordFromSettings({"10.9.8.7", {1, 2, 3, 4, 5, 6}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied and recreated each round, so no FIFO, link or file from an earlier
        // case remains.
        ASSERT_TRUE(QDir(dir.path()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        c.make();
        // The path's state is taken before both calls, so a refused case can be checked for being
        // left entirely unchanged.
        const std::string before = Describe(path);

        const std::optional<SettingsRecord> read = ReadSettingsFile(path);
        EXPECT_EQ(read.has_value(), c.readable);
        EXPECT_EQ(WriteSettingsFile(path, fresh), c.readable);
        if (c.readable) {
            EXPECT_EQ(*read, DecodeSettingsRecord(largest));
            // At exactly 64 KiB the record is rewritten and the 65 497-byte tail of 'T's is kept
            // byte for byte.
            EXPECT_EQ(ReadAll(path), EncodeSettingsRecord(fresh) + tail);
        } else {
            // For refused paths, mode, inode, size and change time are all unchanged. That rules
            // out both an in-place write and a replacement by rename.
            EXPECT_EQ(Describe(path), before);
        }
    }
}

TEST(SettingsRecord, ALinkToARegularFileIsReadAndItsTargetWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath("Param.log");
    const QString target = QDir(dir.path()).filePath("settings/Param.log");
    ASSERT_TRUE(QDir(dir.path()).mkdir("settings"));
    WriteAll(target, Record("10.0.0.5       ", {1, 2, 3, 4, 5, 6}) + "tail");
    ASSERT_EQ(::symlink("settings/Param.log", QFile::encodeName(path)), 0);

    const std::optional<SettingsRecord> read = ReadSettingsFile(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(SettingsFromRecord(*read), (ConsoleSettings{"10.0.0.5       ", {1, 2, 3, 4, 5, 6}}));
    EXPECT_TRUE(WriteSettingsFile(path, RecordFromSettings(DefaultSettings())));
    // The write goes through the link: Param.log is still a link, and the target now holds the
    // default record followed by its old "tail".
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(ReadAll(target), kDefaultRecord + "tail");
}
