// The Param.log codec and reader over arbitrary file contents.
//
// Input: the file's bytes. Properties:
//  - decoding reads the first 39 bytes (missing ones as 0), and encoding the
//    record gives exactly those 39 bytes back;
//  - putting a record into the file changes bytes 0 to 38 only: the result
//    is at least 39 bytes long and keeps every byte behind the record;
//  - the settings of a record give the same record back (address and the
//    ranges a float holds exactly; larger ones within a float's rounding),
//    and a record whose first byte is 0 gives the defaults;
//  - the file reader reads the same record from a file of these bytes, and
//    refuses (nullopt) exactly the files over 64 KiB.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "state/settings_record.h"

namespace {

QString TemporaryFile() {
    static const QString path = [] {
        std::string folder = (QDir::tempPath() + "/settings_fuzz.XXXXXX").toStdString();
        FUZZ_CHECK(::mkdtemp(folder.data()) != nullptr);
        return QString::fromStdString(folder) + "/Param.log";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray head = file.left(kSettingsRecordSize);
    head.append(QByteArray(kSettingsRecordSize - head.size(), '\0'));

    const SettingsRecord record = DecodeSettingsRecord(file);
    FUZZ_CHECK(EncodeSettingsRecord(record) == head);

    // Another record (the file's bytes backwards) put into the file.
    QByteArray reversed = file;
    std::reverse(reversed.begin(), reversed.end());
    const SettingsRecord other = DecodeSettingsRecord(reversed);
    const QByteArray put = PutSettingsRecord(file, other);
    FUZZ_CHECK(put.size() == std::max<qsizetype>(kSettingsRecordSize, file.size()));
    FUZZ_CHECK(put.left(kSettingsRecordSize) == EncodeSettingsRecord(other));
    FUZZ_CHECK(put.mid(kSettingsRecordSize) == file.mid(kSettingsRecordSize));

    const ConsoleSettings settings = SettingsFromRecord(record);
    if (record.address[0] == '\0') {
        FUZZ_CHECK(settings == DefaultSettings());
    } else {
        const SettingsRecord back = RecordFromSettings(settings);
        FUZZ_CHECK(back.address == record.address);
        for (int k = 0; k < 6; ++k) {
            const int32_t v = record.ranges[k];
            if (std::abs(int64_t(v)) <= (int64_t(1) << 24))
                FUZZ_CHECK(back.ranges[k] == v);
            else  // the nearest float: at most half its spacing (256 below 2^31) away
                FUZZ_CHECK(std::abs(int64_t(back.ranges[k]) - v) <= 128);
        }
    }

    const QString path = TemporaryFile();
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(file) == file.size());
    }
    const std::optional<SettingsRecord> read = ReadSettingsFile(path);
    FUZZ_CHECK(read.has_value() == (file.size() <= kMaxSettingsFileSize));
    if (read) FUZZ_CHECK(*read == record);
    return 0;
}
