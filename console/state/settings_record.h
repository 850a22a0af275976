// Param.log: the console's settings file, one fixed-length record of 39
// bytes at offset 0 (integers little-endian, no gaps):
//
//   offset  width     field
//    0      15 bytes  device address, 8-bit text (Latin-1), left-aligned,
//                     filled with blanks (0x20); a longer text keeps its
//                     first 15 characters
//   15      int32     graph X minimum
//   19      int32     graph X maximum
//   23      int32     graph Y minimum
//   27      int32     graph Y maximum
//   31      int32     graph Z minimum
//   35      int32     graph Z maximum
//
// Only bytes 0 to 38 are read and written; bytes behind them are kept as
// they are. Bytes missing at the end of a shorter file read as 0.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

inline constexpr int kSettingsRecordSize = 39;
inline constexpr int kAddressFieldSize = 15;

struct SettingsRecord {
    std::array<char, kAddressFieldSize> address{};
    // X min, X max, Y min, Y max, Z min, Z max.
    std::array<int32_t, 6> ranges{};

    bool operator==(const SettingsRecord&) const = default;
};

// The settings as the console holds them in memory.
struct ConsoleSettings {
    QString serverIP;
    // X min, X max, Y min, Y max, Z min, Z max.
    std::array<float, 6> graphRanges{};

    bool operator==(const ConsoleSettings&) const = default;
};

// "192.168.0.16"; X 0 to 3000, Y 0 to 3000, Z 0 to 2000.
ConsoleSettings DefaultSettings();

// The record held by the first 39 bytes of a file (missing bytes read as 0).
SettingsRecord DecodeSettingsRecord(QByteArrayView fileBytes);

// The 39 bytes of a record.
QByteArray EncodeSettingsRecord(const SettingsRecord& record);

// A file's bytes with the record written over bytes 0 to 38; later bytes stay.
QByteArray PutSettingsRecord(QByteArray fileBytes, const SettingsRecord& record);

// The settings a record gives: the address is the whole 15-character field,
// trailing blanks included; a record whose first byte is 0 (an empty or new
// file) gives the defaults.
ConsoleSettings SettingsFromRecord(const SettingsRecord& record);

// The record of the settings: the address as 8-bit text (characters outside
// Latin-1 become '?'), filled with blanks or cut to 15 characters; each range
// to the nearest integer, halves to the even neighbour. A range beyond the
// 32-bit range is stored as the nearest 32-bit value, one that is not a
// number as 0.
SettingsRecord RecordFromSettings(const ConsoleSettings& settings);

// The most of a settings file that is read (64 KiB): a larger file counts as
// unreadable.
inline constexpr qsizetype kMaxSettingsFileSize = 64 * 1024;

enum class SettingsFileState {
    Absent,      // nothing has the name
    Read,        // a regular file (or a link to one) of at most 64 KiB, read whole
    Unreadable,  // anything else: a folder, FIFO, device, dangling link, a
                 // larger file, or a read that failed
};

struct SettingsFileContent {
    SettingsFileState state = SettingsFileState::Unreadable;
    QByteArray bytes;  // the whole file, with SettingsFileState::Read
};

// Reads a settings file whole, if it is a regular file of at most 64 KiB.
// Nothing else is opened (a FIFO or a device never), and nothing waits.
SettingsFileContent ReadSettingsFileBytes(const QString& path);

// Reads the record of a settings file. An absent file reads as an empty one;
// nullopt when the file is unreadable (see SettingsFileState).
std::optional<SettingsRecord> ReadSettingsFile(const QString& path);

// Writes the record into a settings file, keeping the file's bytes behind
// the record: the new content goes to a temporary file in the same folder,
// which then replaces the file (through a link: its target). false when that
// fails or the file is unreadable; the file or link is then left as it was.
bool WriteSettingsFile(const QString& path, const SettingsRecord& record);
