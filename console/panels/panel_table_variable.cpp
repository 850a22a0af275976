// Panel rows of the variable and machine-data commands and of LOAD_INITIAL.
// Their lists are always complete: none depends on ShowVariableNames.
#include "panels/panel_table_lists.h"

namespace panels {

namespace {

using namespace lists;
using S = SlotControl;

// The byte values and the machine-data numbers.
constexpr ListRun kByteList[] = {Numbers(0, 255)};
// 2048 entries, so a machine-data number equals its index: Chosen(0) is MD 0.
constexpr ListRun kMdList[] = {Numbers(0, 2047)};

// The full signed 32-bit range, used for the long machine data.
constexpr std::string_view kTipLong = "-2,147,483,648 ~ +2,147,483,647";

// The read-back row names no list or preset, so those stay at their defaults; only its label and
// tip are set.
constexpr SlotSpec kReadBVar[] = {
    {1, S::Choice, "Variable:", kBVarNamesAlways, Chosen(0)},
    {.slot = 2, .control = S::ReadBack1Read, .label = "byte data:", .toolTip = "0 ~ +255"},
};
// Byte values 0 to 255 sit at the same indexes, so Chosen(0) starts on "0".
constexpr SlotSpec kWriteBVar[] = {
    {1, S::Choice, "Variable:", kBVarNamesAlways, Chosen(0)},
    {2, S::Choice, "Variable Value:", kByteList, Chosen(0)},
};
constexpr SlotSpec kReadVar[] = {
    {1, S::Choice, "Variable:", kVarNamesAlways, Chosen(0)},
    {.slot = 2, .control = S::ReadBack1Write, .label = "long data:", .toolTip = kTipPlusMinus2G},
};
// The value slot has no list ({}) and starts by showing "0".
constexpr SlotSpec kWriteVar[] = {
    {1, S::Value, "Variable:", kVarNamesAlways, Chosen(0)},
    {2, S::Value, "Variable Value:", {}, Shows("0"), kTipPlusMinus2G},
};
// The MD combo is a value combo that offers the machine-data numbers.
constexpr SlotSpec kReadMd[] = {
    {1, S::Value, "MD:", kMdList, Chosen(0)},
    {.slot = 2, .control = S::ReadBack1Write, .label = "long data:", .toolTip = kTipLong},
    {.slot = 3, .control = S::ReadBack2Write, .label = "float data:"},
};
// The long and float values start at "0"; only the long row has a range tip.
constexpr SlotSpec kWriteMd[] = {
    {1, S::Value, "MD:", kMdList, Chosen(0)},
    {2, S::Value, "long data:", {}, Shows("0"), kTipLong},
    {3, S::Value, "float data:", {}, Shows("0")},
};

// None of these panels sets lineCost or isrMark, and LOAD_INITIAL has no rows.
constexpr std::array kPanels{
    PanelSpec{.key = "READ_MD", .title = "Get a Value from the Machine Data", .rows = kReadMd},
    PanelSpec{.key = "WRITE_MD", .title = "Assign a Value to the Machine Data", .rows = kWriteMd},
    PanelSpec{.key = "LOAD_INITIAL", .title = "Load Initial Setting"},
    PanelSpec{.key = "READ_bVAR", .title = "Reads the Variable Value", .rows = kReadBVar},
    PanelSpec{.key = "WRITE_bVAR", .title = "Assigns a Value to the Variable", .rows = kWriteBVar},
    PanelSpec{.key = "READ_VAR", .title = "Returns the Value of a Variable", .rows = kReadVar},
    PanelSpec{.key = "WRITE_VAR", .title = "Assigns a Value to the Variable", .rows = kWriteVar},
};

// Checked at compile time; an entry that fails stops the build.
static_assert(detail::FamilyIsValid(kPanels));

}  // namespace

// A view of the static table, valid for the whole run.
std::span<const PanelSpec> VariablePanels() {
    return kPanels;
}

}  // namespace panels
