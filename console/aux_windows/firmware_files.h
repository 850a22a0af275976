// FirmwareFileSet: the two files that one firmware download sends, both in
// the program folder, passed to the device library by name alone:
//  - the boot file, exactly "autoexec.bat", whose first line names the
//    firmware file (the console writes it as that one line and CR LF);
//  - the firmware file, whose name begins with "QK72B_" and ends with ".EXE"
//    or ".exe"; its characters 7 and 8 are its version.
// Names compare case-sensitively. Only plain files count: no folders and no
// symbolic links. A firmware file must not be empty, and its name must not
// be longer than the library takes (35 characters).
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

inline const QString kBootFileName = QStringLiteral("autoexec.bat");
inline const QString kFirmwarePrefix = QStringLiteral("QK72B_");

// Results of FindFirmwareFile.
inline constexpr int16_t kFileFound = 1;
inline constexpr int16_t kNoFileQualifies = -1;
inline constexpr int16_t kInvalidPattern = -2;

// Searches the folder's plain files, taken in byte order of their names.
// pattern "autoexec.bat": the file of exactly that name; a pattern that
// begins with "QK72B_": firmware files, whatever else the pattern holds, and
// the last qualifying name wins. fileName receives the name found,
// "FileNotFound!" (status kNoFileQualifies) or "InvalidFileName!" (status
// kInvalidPattern, for any other pattern).
void FindFirmwareFile(const QString& folder, const QString& pattern, QString& fileName,
                      int16_t& status);

// Makes the boot file in the folder name the firmware file: an existing boot
// file whose first line does not begin with the name in its first 12
// characters (an empty file included) is rewritten to hold the name as its
// only line; a missing one is created so. A boot file that is no regular
// file is neither read nor written, and nothing is ever written through a
// symbolic link. nullopt when done, else the description of what failed,
// as "autoexec.bat: " and the system's text.
std::optional<QString> PrepareBootFile(const QString& folder, const QString& firmwareFileName);

// Compares the firmware file's version characters (characters 7 and 8 of
// its name) with the two characters after the first "_" of the controller's
// directory listing (its first two characters when it has none): 0 when
// equal, 1 otherwise.
uint8_t CompareFirmwareVersion(QStringView firmwareFileName, QStringView dirListing);
