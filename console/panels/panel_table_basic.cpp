// Panel rows of the basic-setting commands (card, pulse output, limits, home
// signals, encoder, servo and drive signals) and of the external-drive
// commands.
#include "panels/panel_table_lists.h"

namespace panels {

namespace {

using namespace lists;
using S = SlotControl;

// The filter modes are not a run of consecutive numbers, so they are spelled out as items instead
// of a numbers list.
constexpr std::string_view kFilterModes[] = {"0", "1", "2", "4", "8", "14"};
// The listed modes come first and the bVAR names follow them when those names are shown. Because
// of that order, Chosen(0) in SET_FILTER starts on "0".
constexpr ListRun kFilterModeList[] = {Items(kFilterModes), NamesWhileShown(kBVarNames)};

// This tip is shared by the forward and reverse software limits of SET_SLMT, which accept negative
// values.
constexpr std::string_view kTipValueRange2G = "Value Range:-2,000,000,000 ~ +2,000,000,000";
// This tip is shared by the VRING_ENABLE maximum and by the "Data:" slot of the three
// external-drive panels with data.
constexpr std::string_view kTipValueRange0To2G = "Value Range:0 ~ +2,000,000,000";

// Slot 1 of most basic-setting panels: "Axis:", the axis sets with "XYZU" chosen.
constexpr SlotSpec kAxisSlot{1, S::Choice, "Axis:", kAxisSetsBVar, Chosen(14)};

// A choice slot offering "0" and "1" (then the bVAR names), "0" chosen.
constexpr SlotSpec ZeroOne(int slot, std::string_view label) {
    // The function is constexpr so that it can fill the constexpr slot arrays below. It has no
    // tooltip, so callers that need one spell the SlotSpec out in full.
    return {slot, S::Choice, label, kNumbersBVar<0, 1>, Chosen(0)};
}

// CLEAR_SLMT, SERVO_ON, SERVO_OFF, VRING_DISABLE, AVTRI_ENABLE and AVTRI_DISABLE all share this
// one-row table.
constexpr SlotSpec kAxisOnly[] = {kAxisSlot};
constexpr SlotSpec kSetPulseMode[] = {
    kAxisSlot,
    {2, S::Choice, "Mode: ", kNumbersBVar<0, 5>, Chosen(0)},
};
// The maximum speed is a free value that shows "2000000" at first. The VAR names are offered while
// they are shown.
constexpr SlotSpec kSetMaxV[] = {
    kAxisSlot,
    {2, S::Value, "Max Speed:", kVarNamesWhileShown, Shows("2000000"),
     "Speed range between 0 and 4.000.000 PPS"},
};
// Both levels use the ChoiceFrame1 control rather than Choice, which ties them to the sub-frame
// that SET_HLMT attaches through .subFrames.
constexpr SlotSpec kSetHlmt[] = {
    kAxisSlot,
    {2, S::ChoiceFrame1, "Forward Limit:", kNumbersBVar<0, 1>, Chosen(0)},
    {3, S::ChoiceFrame1, "Revearse Limit:", kNumbersBVar<0, 1>, Chosen(0)},
};
// The two levels of SET_HLMT stand in Inside_Frame, whose size and caption
// ("Activ Level") stay as designed.
constexpr SubFrameSpec kSetHlmtFrame[] = {
    {.frame = SubFrame::Inside_Frame, .left = 300, .top = 1280, .rowTop = 300, .controlLeft = 1230},
};
// LIMITSTOP_MODE, SET_NHOME and SET_HOME_EDGE share this table: the axis, then a 0/1 mode.
constexpr SlotSpec kAxisMode[] = {kAxisSlot, ZeroOne(2, "Mode:")};
// The forward limit shows "20000" and the reverse limit shows "-3000". Both carry the
// ±2,000,000,000 tip.
constexpr SlotSpec kSetSlmt[] = {
    kAxisSlot,
    {2, S::Value, "Forward limit:", kVarNamesWhileShown, Shows("20000"), kTipValueRange2G},
    {3, S::Value, "Reverse limit:", kVarNamesWhileShown, Shows("-3000"), kTipValueRange2G},
    ZeroOne(4, "Mode:"),
};
// "Divisions:" offers 0 to 2, while the mode and the trigger level are 0/1 choices.
constexpr SlotSpec kSetEncoder[] = {
    kAxisSlot,
    ZeroOne(2, "Mode:"),
    {3, S::Choice, "Divisions:", kNumbersBVar<0, 2>, Chosen(0)},
    ZeroOne(4, "Trigger Level:"),
};
// SET_ALARM and SET_INPOS share this table.
constexpr SlotSpec kAxisModeTrigger[] = {kAxisSlot, ZeroOne(2, "Mode:"),
                                         ZeroOne(3, "Trigger Level:")};
// "Mode:" uses kFilterModeList rather than a numbers list because its values skip numbers. The
// time constant offers 0 to 7.
constexpr SlotSpec kSetFilter[] = {
    kAxisSlot,
    {2, S::Choice, "Mode:", kFilterModeList, Chosen(0)},
    {3, S::Choice, "Time Constant:", kNumbersBVar<0, 7>, Chosen(0)},
};
// The preset is {}, so unlike SET_MAX_V this value shows no starting text.
constexpr SlotSpec kVringEnable[] = {
    kAxisSlot,
    {2, S::Value, "Max Value:", kVarNamesWhileShown, {}, kTipValueRange0To2G},
};

// The external-drive panels: single axes without names, "X" chosen; "Data:"
// gets no list and no text.
constexpr SlotSpec kExdAxisSlot{1, S::Choice, "Axis: ", kSingleAxesOnly, Chosen(0)};
// EXD_MP, EXD_FP and EXD_CP share this table.
constexpr SlotSpec kExdAxisData[] = {
    kExdAxisSlot,
    {2, S::Value, "Data:", {}, {}, kTipValueRange0To2G},
};
// EXD_DISABLE takes only the axis.
constexpr SlotSpec kExdAxis[] = {kExdAxisSlot};

// std::array deduces its size from the entries, so adding a panel needs no size change. Fields
// left out of an entry take PanelSpec's defaults: the external-drive panels set no lineCost, and
// RESET_CARD and CLEAR_CARD_BUFFER set no rows. Designated initializers must follow PanelSpec's
// declaration order, so a field added to an entry has to keep that order.
constexpr std::array kPanels{
    PanelSpec{.key = "RESET_CARD", .title = "Reset Card"},
    PanelSpec{.key = "CLEAR_CARD_BUFFER", .title = "Clear Card Buffer"},
    PanelSpec{
        .key = "SET_PULSE_MODE", .title = "Set Pulse Mode", .lineCost = 1, .rows = kSetPulseMode},
    PanelSpec{.key = "SET_MAX_V", .title = "Set Maximum Velocity", .lineCost = 1, .rows = kSetMaxV},
    PanelSpec{.key = "SET_HLMT",
              .title = "Set Hardware Limit",
              .lineCost = 1,
              .rows = kSetHlmt,
              .subFrames = kSetHlmtFrame},
    PanelSpec{
        .key = "LIMITSTOP_MODE", .title = "Set Limit Stop Mode", .lineCost = 1, .rows = kAxisMode},
    PanelSpec{.key = "SET_NHOME",
              .title = "Trigger Level of the Near Home Sensor",
              .lineCost = 1,
              .rows = kAxisMode},
    PanelSpec{.key = "SET_HOME_EDGE",
              .title = "Trigger Level of the Home Sensor",
              .lineCost = 1,
              .rows = kAxisMode},
    PanelSpec{
        .key = "SET_SLMT", .title = "Set the Software Limits", .lineCost = 1, .rows = kSetSlmt},
    PanelSpec{.key = "CLEAR_SLMT",
              .title = "Clear the Software Limits",
              .lineCost = 1,
              .rows = kAxisOnly},
    PanelSpec{.key = "SET_ENCODER", .title = "Set the Encoder", .lineCost = 1, .rows = kSetEncoder},
    PanelSpec{
        .key = "SERVO_ON", .title = "Switch the Servo Driver ON", .lineCost = 1, .rows = kAxisOnly},
    PanelSpec{.key = "SERVO_OFF",
              .title = "Switch the Servo Driver OFF",
              .lineCost = 1,
              .rows = kAxisOnly},
    PanelSpec{.key = "SET_ALARM",
              .title = "Servo Alarm Setting",
              .lineCost = 1,
              .rows = kAxisModeTrigger},
    PanelSpec{.key = "SET_INPOS",
              .title = "In-Position Signal Setting",
              .lineCost = 1,
              .rows = kAxisModeTrigger},
    PanelSpec{.key = "SET_FILTER",
              .title = "Digital Filter Time Constant",
              .lineCost = 1,
              .rows = kSetFilter},
    PanelSpec{.key = "VRING_ENABLE",
              .title = "Position Counter Variable Ring",
              .lineCost = 1,
              .rows = kVringEnable},
    PanelSpec{.key = "VRING_DISABLE",
              .title = "Disable the Variable Ring ",
              .lineCost = 1,
              .rows = kAxisOnly},
    PanelSpec{.key = "AVTRI_ENABLE",
              .title = "Prevents a Triangle Acceleration Profile ",
              .lineCost = 1,
              .rows = kAxisOnly},
    PanelSpec{.key = "AVTRI_DISABLE",
              .title = "Enables a Triangle Acceleration Profile ",
              .lineCost = 1,
              .rows = kAxisOnly},
    PanelSpec{.key = "EXD_MP", .title = "Handwheel Input Pulse ", .rows = kExdAxisData},
    PanelSpec{.key = "EXD_FP", .title = "Fixed Pulse Driving Mode ", .rows = kExdAxisData},
    PanelSpec{.key = "EXD_CP", .title = "Continuous Pulse Driving Mode", .rows = kExdAxisData},
    PanelSpec{
        .key = "EXD_DISABLE", .title = "Turns off the external input driving ", .rows = kExdAxis},
};

// The check runs at compile time, so a table that fails detail::FamilyIsValid stops the build
// instead of reaching the console.
static_assert(detail::FamilyIsValid(kPanels));

}  // namespace

// The span views kPanels, which has static storage duration, so the span stays valid for the whole
// program.
std::span<const PanelSpec> BasicSettingPanels() {
    return kPanels;
}

}  // namespace panels
