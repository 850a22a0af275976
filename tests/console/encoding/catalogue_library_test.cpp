// The console's catalogue and the device library's command table describe the
// same commands: every catalogue command sent by an NXK_<name> export has the
// same command code and the same parameter widths there. A one-register
// parameter is 8-bit in the library and 16-bit in the console on purpose, so
// widths (registers) are compared, not encodings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_table.h"
#include "encoding/command_catalogue.h"

namespace {

const nxk::DeviceCommand* FindInLibrary(std::string_view name) {
    for (const auto& c : nxk::kDeviceCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// The library's parameters as console width codes: one register is 2 (4 for
// the 16-bit comparison code), two registers 8; an offset list is one
// register per byte, which the console holds in separate columns.
bool WidthsMatch(const CommandEntry& entry, const nxk::DeviceCommand& lib, std::string& why) {
    int k = 1;
    for (std::size_t i = 0; i < nxk::ParamCount(lib); ++i) {
        switch (lib.params[i]) {
            case nxk::Param::Byte:
                if (entry.widthCode(k) != 2) why = "byte at " + std::to_string(k);
                ++k;
                break;
            case nxk::Param::Word:
                if (entry.widthCode(k) != 4) why = "word at " + std::to_string(k);
                ++k;
                break;
            case nxk::Param::Long:
            case nxk::Param::Float:
                if (entry.widthCode(k) != 8) why = "32-bit at " + std::to_string(k);
                ++k;
                break;
            case nxk::Param::OffsetList:
                // The rest of the console's parameters are single registers
                // (or not sent at all).
                for (; k <= entry.parameterCount(); ++k)
                    if (entry.widthCode(k) != 2 && entry.widthCode(k) != 1)
                        why = "offset list at " + std::to_string(k);
                break;
            default:
                break;
        }
    }
    if (k <= entry.parameterCount() && why.empty())
        why = "console has " + std::to_string(entry.parameterCount()) + " parameters";
    return why.empty();
}

}  // namespace

TEST(CatalogueAndLibrary, DeviceExportsAgreeOnCodesAndWidths) {
    int checked = 0;
    for (const CommandEntry& entry : CommandCatalogue()) {
        const std::string name(entry.name);
        if (entry.libraryExport != "NXK_" + name) continue;  // reads and commands without an export
        SCOPED_TRACE(name);
        const nxk::DeviceCommand* lib = FindInLibrary(entry.name);
        ASSERT_NE(lib, nullptr) << "the library has no command " << name;
        EXPECT_EQ(entry.codeValue(), lib->code);
        std::string why;
        EXPECT_TRUE(WidthsMatch(entry, *lib, why)) << why;
        ++checked;
    }
    EXPECT_EQ(checked, int(nxk::kDeviceCommands.size()));
}

TEST(CatalogueAndLibrary, EveryLibraryCommandIsInTheCatalogue) {
    for (const auto& c : nxk::kDeviceCommands) {
        const CommandEntry* entry = FindCommand(QString::fromLatin1(c.name));
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->libraryExport, "NXK_" + std::string(c.name));
    }
}
