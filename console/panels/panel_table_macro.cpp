// Panel rows of the macro-program commands: routines, routine variables,
// arithmetic, loops, conditions and timing.
#include "panels/panel_table_lists.h"

namespace panels {

namespace {

using namespace lists;
using S = SlotControl;

// The routine list: the MP names, then the ISR names.
constexpr ListRun kRoutineList[] = {NamesAlways(kMpNames), NamesAlways(kIsrNames)};
constexpr std::string_view kArithmetic[] = {"+", "-", "*", "/"};
constexpr std::string_view kComparison[] = {"<", ">", "<=", ">=", "==", "!="};
// Items only, no names: Chosen(0) picks "+" in the arithmetic row and "<" in the comparison row.
constexpr ListRun kArithmeticList[] = {Items(kArithmetic)};
constexpr ListRun kComparisonList[] = {Items(kComparison)};

// MP_CREATE offers the MP names followed by the ISR names, both always shown, so Chosen(0) picks
// the first entry of kMpNames.
constexpr SlotSpec kMpCreate[] = {
    {1, S::Choice, "MP Variable:", kRoutineList, Chosen(0)},
};
// ISR_CREATE and MP_CALL each offer a single name list on its own.
constexpr SlotSpec kIsrCreate[] = {
    {1, S::Choice, "ISR Variable:", kIsrNamesAlways, Chosen(0)},
};
constexpr SlotSpec kMpCall[] = {
    {1, S::Choice, "MP Variable:", kMpNamesAlways, Chosen(0)},
};
// Slot 2 names no list ({}), so its combo has nothing to offer and starts on the text "1".
constexpr SlotSpec kMpSetVar[] = {
    {1, S::Value, "Variable:", kVarNamesAlways, Chosen(0)},
    {2, S::Value, "Value:", {}, Shows("1"), kTipPlusMinus2G},
};
// The return variable is picked from the VAR names, which are always offered.
constexpr SlotSpec kMpSetRVar[] = {
    {1, S::Value, "Variable Name:", kVarNamesAlways, Chosen(0)},
};
// "Variable 1:" and "Variable 2:" start empty.
constexpr SlotSpec kMpVarCalculate[] = {
    {1, S::Value, "Variable 1:", kVarNamesAlways},
    {2, S::Choice, "Operator:", kArithmeticList, Chosen(0)},
    {3, S::Value, "Variable 2:", kVarNamesAlways},
    {4, S::Value, "Result Variable:", kVarNamesAlways, Chosen(0)},
};
// The loop variable starts by showing "0" rather than selecting a name.
constexpr SlotSpec kMpFor[] = {
    {1, S::Value, "Variable:", kVarNamesAlways, Shows("0")},
};
// Both operands start by showing "0", and the operator defaults to "<".
constexpr SlotSpec kMpIf[] = {
    {1, S::Value, "Variable 1:", kVarNamesAlways, Shows("0")},
    {2, S::Choice, "Operator:", kComparisonList, Chosen(0)},
    {3, S::Value, "Variable 2:", kVarNamesAlways, Shows("0")},
};
// The preset is the text "VAR0", and the tip allows either a VAR name or a literal millisecond
// count.
constexpr SlotSpec kMpTimer[] = {
    {1, S::Value, "Variable Name:", kVarNamesAlways, Shows("VAR0"),
     "VAR0 ~ VAR511 or 0 ~ 2,000,000,000 ms"},
};
// This is the same axis-set row as the motion panels: Chosen(14) is the last axis set, since the
// bVAR names start at 15.
constexpr SlotSpec kMpStopWait[] = {
    {1, S::Choice, "Axis:", kAxisSetsBVar, Chosen(14)},
};

// MP_CREATE, ISR_CREATE and ISR_CLOSE leave lineCost at its default. MP_CLOSE, ISR_CLOSE, MP_NEXT,
// MP_ELSE, MP_IF_END and MP_SET_RINT have no rows and so no slots.
constexpr std::array kPanels{
    PanelSpec{.key = "MP_CREATE", .title = "Create a Macro-Programm", .rows = kMpCreate},
    PanelSpec{.key = "MP_CLOSE", .title = "End of Macro-Programm", .lineCost = 1},
    PanelSpec{.key = "ISR_CREATE", .title = "Create a ISR", .rows = kIsrCreate},
    PanelSpec{.key = "ISR_CLOSE", .title = "End of Macro-Programm"},
    PanelSpec{.key = "MP_CALL", .title = "Macro-Programm Call", .lineCost = 1, .rows = kMpCall},
    PanelSpec{.key = "MP_SET_VAR",
              .title = "Assign the MP-Variable a Value",
              .lineCost = 1,
              .isrMark = true,
              .rows = kMpSetVar},
    PanelSpec{.key = "MP_SET_RVAR",
              .title = "Set Return Variable",
              .lineCost = 1,
              .isrMark = true,
              .rows = kMpSetRVar},
    PanelSpec{.key = "MP_VAR_CALCULATE",
              .title = "Variable Arithmetic Operation",
              .lineCost = 1,
              .isrMark = true,
              .rows = kMpVarCalculate},
    PanelSpec{.key = "MP_FOR", .title = "For-Next Loop: For ...", .lineCost = 1, .rows = kMpFor},
    PanelSpec{.key = "MP_NEXT", .title = "For-Next Loop: Next", .lineCost = 1},
    PanelSpec{.key = "MP_IF",
              .title = "If-Else-End If Statement: If...",
              .lineCost = 1,
              .isrMark = true,
              .rows = kMpIf},
    PanelSpec{.key = "MP_ELSE",
              .title = "If-Else-End If Statement: Else...",
              .lineCost = 1,
              .isrMark = true},
    PanelSpec{.key = "MP_IF_END",
              .title = "If-Else-End If Statement: ...End If",
              .lineCost = 1,
              .isrMark = true},
    PanelSpec{.key = "MP_TIMER", .title = "Timer Setting", .lineCost = 1, .rows = kMpTimer},
    PanelSpec{.key = "MP_STOP_WAIT",
              .title = "Stop and Wait for the Motion to End",
              .lineCost = 1,
              .rows = kMpStopWait},
    PanelSpec{.key = "MP_SET_RINT", .title = "Interrupt Response", .lineCost = 1, .isrMark = true},
};

// Checked at compile time; an entry that fails stops the build.
static_assert(detail::FamilyIsValid(kPanels));

}  // namespace

// A view of the static table, valid for the whole run.
std::span<const PanelSpec> MacroPanels() {
    return kPanels;
}

}  // namespace panels
