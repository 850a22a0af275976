// The command catalogue: the console's vocabulary of device commands.
//
// One constant table of the 124 device commands, in the order of the
// command-name list that the command table's name column offers. Every part of
// the console that deals with a device command names it by its command name
// and looks up here what it needs: the dispatchers take the command code and
// the send path, the command-table path also the parameter count and width
// codes, the command tree the command group. Per-command data of other kinds
// (panels, row defaults, choice lists, line costs) lives with the code that
// uses it, keyed by the same names.
//
// Names are compared exactly: case-sensitive, no trimming ("SET_V" is found,
// "set_V" and "SET_V " are not).
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// How a command reaches the controller.
enum class SendPath {
    Fc16,           // a command frame: function code 16, command code and parameters
                    // written to the command register 8000
    Fc3Read,        // no command code: holding registers read with function code 3
    Fc4Read,        // no command code: one input register read with function code 4
    Library,        // no frame on the console's socket: read through the device library
    Fc16OrLibrary,  // WRITE_MD: a command frame for machine-data addresses up to 1023,
                    // the device library above 1023
};

// Width codes of the command-table path, one per parameter.
enum WidthCode : int {
    kWidthNotSent = 1,   // the parameter is not sent
    kWidthRegister = 2,  // one 16-bit register (the text encoded to four hex digits)
    kWidthOperator = 4,  // one register as well; only the comparison operator of MP_IF
    kWidthDouble = 8,    // two registers: a 32-bit value, high register first
};

inline constexpr int kCommandCount = 124;
inline constexpr int kMaxParameters = 12;
inline constexpr int kCommandGroupCount = 11;

// One command of the catalogue. All texts are plain ASCII.
struct CommandEntry {
    // The command name: capital letters, digits and underscores (READ_bVAR and
    // WRITE_bVAR keep a lower-case b).
    std::string_view name;
    // The command code as the console holds it: four lower-case hex digits
    // ("0a48" for 0x0A48), the first register of the command frame. Empty for
    // the reads (Fc3Read, Fc4Read, Library), which have no code.
    std::string_view code;
    SendPath path;
    // The width codes of the parameters the command-table path sends, in
    // parameter order, separated by single blanks ("2 8"); empty when the
    // command has no parameters or is a read.
    std::string_view widths;
    // Registers of the resulting command frame: 1 for the code, 1 per
    // parameter of width 2 or 4, 2 per parameter of width 8. 0 for the reads.
    int registers;
    // Position of the command's group in the command-group combo, 1 to 11;
    // 0 when the command has no node in the command tree (reached only
    // through a command-table row).
    int group;
    // The export of the device library that sends the same command; empty
    // when the library has none.
    std::string_view libraryExport;

    // Number of parameters of the command-table path, 0 to 12 (0 for reads).
    constexpr int parameterCount() const {
        return widths.empty() ? 0 : static_cast<int>(widths.size() + 1) / 2;
    }
    // Width code of parameter k (1 to 12; parameter k is column k + 2 of the
    // command-table row). Parameters beyond the count give kWidthNotSent.
    constexpr int widthCode(int k) const {
        return k >= 1 && k <= parameterCount() ? widths[2 * (k - 1)] - '0' : kWidthNotSent;
    }
    // The twelve width codes; element i belongs to parameter i + 1.
    std::array<int, kMaxParameters> widthCodes() const;
    // The command code as a number (0x0A48); 0 for the reads.
    uint16_t codeValue() const;

    QString nameText() const { return QString::fromLatin1(name.data(), name.size()); }
    QString codeText() const { return QString::fromLatin1(code.data(), code.size()); }
};

// The 124 commands in the order of the command-name list (element i is at
// position i + 1 of that list).
std::span<const CommandEntry> CommandCatalogue();

// The command of that exact name, or nullptr when there is none.
const CommandEntry* FindCommand(QStringView name);

// The command code text of a name ("0a48"); empty for a read or an unknown name.
QString CommandCode(QStringView name);

// The command-name list: the empty text at position 0, then the 124 names.
QStringList CommandNameList();

// Caption of command group 1 to 11 as the group combo shows it; empty for
// any other number.
QString CommandGroupCaption(int group);
