// Panel rows of the homing commands and of the single-axis motion commands.
#include "panels/panel_table_lists.h"

namespace panels {

namespace {

using namespace lists;
using S = SlotControl;

// Chosen(14) picks the last axis set, since the bVAR names in kAxisSetsBVar start at index 15.
constexpr SlotSpec kAxisSlot{1, S::Choice, "Axis:", kAxisSetsBVar, Chosen(14)};

// Slot 2 of a single-axis motion panel: a value over the VAR names.
constexpr SlotSpec MotionValue(std::string_view label, std::string_view preset,
                               std::string_view toolTip, std::string_view unit = {}) {
    // Every single-axis value sits in slot 2 behind the axis row, over the VAR names while
    // ShowVariableNames is set. Unlike the unit, the tool tip has no default; CONTINUE_MOVE passes
    // {} to go without one.
    return {.slot = 2,
            .control = S::Value,
            .label = label,
            .list = kVarNamesWhileShown,
            .preset = Shows(preset),
            .toolTip = toolTip,
            .unit = unit};
}

// A homing step offers 0, 1 or 2 at indexes 0 to 2, then the bVAR names from 3, and starts on "0".
constexpr SlotSpec Step(int slot, std::string_view label) {
    return {slot, S::Choice, label, kNumbersBVar<0, 2>, Chosen(0)};
}

// The unit captions; the rate units end in the superscript two.
constexpr std::string_view kUnitPpsPerSec = "[PPS/Sec]";
constexpr std::string_view kUnitPpsPerSecSquared = "[PPS/Sec\u00B2]";

// The axis row alone, used by HOME_START.
constexpr SlotSpec kAxisOnly[] = {kAxisSlot};
// The homing velocity has no preset, unlike every other value row here.
constexpr SlotSpec kSetHv[] = {
    kAxisSlot,
    {2, S::Value, "Homing Velocity:", kVarNamesWhileShown},
};
// The type is 0 or 1, with the bVAR names from index 2.
constexpr SlotSpec kHomeLimit[] = {
    kAxisSlot,
    {2, S::Choice, "Type:", kNumbersBVar<0, 1>, Chosen(0)},
};
// Axis in slot 1, four homing steps in slots 2 to 5, and the offset in slot 6, whose tip allows
// only non-negative values.
constexpr SlotSpec kSetHomeMode[] = {
    kAxisSlot,
    Step(2, "Step 1:"),
    Step(3, "Step 2:"),
    Step(4, "Step 3:"),
    Step(5, "Step 4:"),
    {6, S::Value, "Offset Value:", kVarNamesWhileShown, Shows("0"), "0 ~ +2,000,000,000"},
};
// Profiles 0 to 3, with the bVAR names from index 4; starts on 0.
constexpr SlotSpec kNormalSpeed[] = {
    kAxisSlot,
    {2, S::Choice, "Velocity Profile:", kNumbersBVar<0, 3>, Chosen(0)},
};
// Start velocity and velocity share the preset 8000 and the range 1 to 4,000,000 PPS.
constexpr SlotSpec kSetSv[] = {kAxisSlot,
                               MotionValue("Start Velocity:", "8000", "1 ~ 4,000,000 PPS")};
constexpr SlotSpec kSetV[] = {kAxisSlot, MotionValue("Velocity:", "8000", "1 ~ 4,000,000 PPS")};
// Acceleration and deceleration start at 125 with the linear unit; the rate rows below start at
// 100 with the squared unit.
constexpr SlotSpec kSetA[] = {
    kAxisSlot,
    MotionValue("Acceleration:", "125",
                "Maximum acceleration = (max velocity * 125); minimum acceleration = (max "
                "velocity / 64)",
                kUnitPpsPerSec),
};
constexpr SlotSpec kSetD[] = {
    kAxisSlot,
    MotionValue("Deceleration:", "125",
                "Maximum deceleration = (max velocity * 125); minimum deceleration = (max "
                "velocity / 64)",
                kUnitPpsPerSec),
};
constexpr SlotSpec kSetK[] = {
    kAxisSlot,
    MotionValue("Acceleration Rate:", "100",
                "Maximum acceleration rate = 2,000,000,000; minimum acceleration rate= (max "
                "velocity * 0.0119211)",
                kUnitPpsPerSecSquared),
};
constexpr SlotSpec kSetL[] = {
    kAxisSlot,
    MotionValue("Deceleration Rate:", "100",
                "Maximum deceleration rate = 2,000,000,000; minimum deceleration rate= (max "
                "velocity * 0.0119211)",
                kUnitPpsPerSecSquared),
};
// The offset pulse uses the 16-bit signed range, narrower than the ±2,000,000,000 of FIXED_MOVE.
constexpr SlotSpec kSetAo[] = {
    kAxisSlot, MotionValue("Offset Pulse:", "200", "Offset Pulse Range: -32,768 ~ +32,767")};
constexpr SlotSpec kFixedMove[] = {
    kAxisSlot, MotionValue("Pulse Value:", "200", "Pulse Range: -2,000,000,000 ~ +2,000,000,000")};
constexpr SlotSpec kSetPulse[] = {
    kAxisSlot, MotionValue("Pulse Number:", "0", "Max pulse number range: 0 ~ +2,000,000,000")};
constexpr SlotSpec kContinueMove[] = {kAxisSlot, MotionValue("Velocity:", "8000", {})};

// The four homing panels set no isrMark and keep PanelSpec's default; every motion panel after
// them sets it.
constexpr std::array kPanels{
    PanelSpec{.key = "SET_HV", .title = "Set the Homing Speed", .lineCost = 1, .rows = kSetHv},
    PanelSpec{.key = "HOME_LIMIT",
              .title = "Set Limit Switch as the HOME Sensor",
              .lineCost = 1,
              .rows = kHomeLimit},
    PanelSpec{
        .key = "SET_HOME_MODE", .title = "Set Homing Mothod", .lineCost = 1, .rows = kSetHomeMode},
    PanelSpec{
        .key = "HOME_START", .title = "Starting the Home Search", .lineCost = 1, .rows = kAxisOnly},
    PanelSpec{.key = "NORMAL_SPEED",
              .title = "Set Velocity Profile",
              .lineCost = 1,
              .isrMark = true,
              .rows = kNormalSpeed},
    PanelSpec{.key = "SET_SV",
              .title = "Set Initial Velocity",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetSv},
    PanelSpec{.key = "SET_V",
              .title = "Set Driving Velocity",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetV},
    PanelSpec{
        .key = "SET_A", .title = "Set Acceleration", .lineCost = 1, .isrMark = true, .rows = kSetA},
    PanelSpec{
        .key = "SET_D", .title = "Set Deceleration", .lineCost = 1, .isrMark = true, .rows = kSetD},
    PanelSpec{.key = "SET_K",
              .title = "Acceleration Rate Setting",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetK},
    PanelSpec{.key = "SET_L",
              .title = "Deceleration Rate Setting",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetL},
    PanelSpec{.key = "SET_AO",
              .title = "Remaining Offset Pulse Value",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetAo},
    PanelSpec{.key = "FIXED_MOVE",
              .title = "Point-To-Point Motion For Single Axis",
              .lineCost = 1,
              .isrMark = true,
              .rows = kFixedMove},
    PanelSpec{.key = "SET_PULSE",
              .title = "Pulse Number Setting",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetPulse},
    PanelSpec{.key = "CONTINUE_MOVE",
              .title = "Continuous Pulse Output",
              .lineCost = 1,
              .isrMark = true,
              .rows = kContinueMove},
};

// Checked at compile time; an entry that fails stops the build.
static_assert(detail::FamilyIsValid(kPanels));

}  // namespace

// A view of the static table, valid for the whole run.
std::span<const PanelSpec> MotionPanels() {
    return kPanels;
}

}  // namespace panels
