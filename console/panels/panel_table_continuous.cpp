// Panel rows of the synchronous-action commands, the continuous-interpolation
// commands (rectangle, continuous lines, mixed, multi-segment, helix, ratio)
// and the line-scan commands.
#include "panels/panel_table_lists.h"

namespace panels {

namespace {

using namespace lists;
using S = SlotControl;

// "XY" appears only in the list of LINE_SCAN_START, where both axes can be started together.
constexpr std::string_view kAxesXY[] = {"X", "Y"};
constexpr std::string_view kAxesXYandXY[] = {"X", "Y", "XY"};
// SET_OUT picks X or Y, and the bVAR names follow them when shown.
constexpr ListRun kAxesXYBVar[] = {Items(kAxesXY), NamesWhileShown(kBVarNames)};
// LINE_SCAN offers X or Y with no names after them.
constexpr ListRun kAxesXYOnly[] = {Items(kAxesXY)};
// LINE_SCAN_START can pick X, Y or both as "XY", with no names after them.
constexpr ListRun kAxesXYandXYOnly[] = {Items(kAxesXYandXY)};
// The routine numbers "0" to "20", then the ISR names.
constexpr ListRun kIsrNumberList[] = {Numbers(0, 20), NamesWhileShown(kIsrNames)};
// The line-scan offsets: 0 to 127, then -1 down to -128.
constexpr ListRun kOffsetList[] = {Numbers(0, 127), Numbers(-1, -128)};

// chosen goes straight to Chosen and defaults to 0. The Axis 2 and Axis 3 slots pass 1 and 2, so
// the axis slots of one panel do not all start on the same entry.
constexpr SlotSpec Choice(int slot, std::string_view label, ListSpec list, int chosen = 0) {
    return {slot, S::Choice, label, list, Chosen(chosen)};
}
// A value over the VAR names with its preset text.
constexpr SlotSpec Value(int slot, std::string_view label, std::string_view preset,
                         std::string_view toolTip = {}, int top = kStandard) {
    // Designated initializers let a caller set top while the other SlotSpec fields keep their
    // defaults. top defaults to kStandard. The explicit tops in MIX_2D_CONTINUE and HELIX_3D move
    // rows below a section caption.
    return {.slot = slot,
            .control = S::Value,
            .label = label,
            .list = kVarNamesWhileShown,
            .preset = Shows(preset),
            .toolTip = toolTip,
            .top = top};
}
// A value with an empty list and its preset text.
constexpr SlotSpec PlainValue(int slot, std::string_view label, std::string_view preset) {
    // The list is empty and no tooltip or top is given, so those keep their defaults.
    // CONTINUE_INTP and the line-scan panels use this form.
    return {slot, S::Value, label, {}, Shows(preset)};
}

// This tip is used for the length, width and radius of RECTANGLE.
constexpr std::string_view kTipOneTo2G = "1 ~ 2,000,000,000";
// This tip is used for the driving or vector velocity of RECTANGLE and RATIO_INITIAL.
constexpr std::string_view kTipOneToMax = "1 ~ Maximum Velocity";
// This tip is used for the number of cycles and the pitch of HELIX_3D.
constexpr std::string_view kTipOneToPlus2G = "1 ~ +2,000,000,000";

// Synchronous action.
constexpr SlotSpec kSyncAction[] = {
    Choice(1, "Monitored Axis 1:", kSingleAxesBVar),
    Choice(2, "Axis 2:", kNumbersBVar<0, 7>),
    Value(3, "SYNC Value:", "0"),
    Choice(4, "nDRV:", kNumbersBVar<0, 6>),
    Choice(5, "nLATCH:", kNumbersBVar<0, 2>),
    Choice(6, "nPRESET:", kNumbersBVar<0, 4>),
    Choice(7, "nOUT:", kNumbersBVar<0, 1>),
    Choice(8, "nINT:", kNumbersBVar<0, 1>),
    Choice(9, "isrNoX:", kIsrNumberList),
    Choice(10, "isrNoY:", kIsrNumberList),
    Choice(11, "isrNoZ:", kIsrNumberList),
    Choice(12, "isrNoU:", kIsrNumberList),
};
// The axis slot uses the axis sets with index 14 chosen, like slot 1 of the basic-setting panels.
// The compare value carries the ±2,000,000,000 tip.
constexpr SlotSpec kSetCompare[] = {
    Choice(1, "Axis:", kAxisSetsBVar, 14),
    Choice(2, "nSELECT:", kNumbersBVar<0, 1>),
    Choice(3, "nTYPE:", kNumbersBVar<0, 1>),
    Value(4, "COMPARE Value:", "0", kTipPlusMinus2G),
};
// GET_LATCH takes only a single axis.
constexpr SlotSpec kGetLatch[] = {Choice(1, "Axis:", kSingleAxesBVar)};
// The preset value starts at "0" and may be negative.
constexpr SlotSpec kSetPreset[] = {
    Choice(1, "Axis:", kSingleAxesBVar),
    Value(2, "Preset Value:", "0", kTipPlusMinus2G),
};
// SET_OUT is limited to X or Y. The pulse width offers 0 to 7.
constexpr SlotSpec kSetOut[] = {
    Choice(1, "Axis:", kAxesXYBVar),
    Choice(2, "outEdge:", kNumbersBVar<0, 1>),
    Choice(3, "Pulse Width:", kNumbersBVar<0, 7>),
};

// Rectangle and continuous lines.
constexpr SlotSpec kRectangle[] = {
    Choice(1, " Axis 1:", kSingleAxesBVar),
    Choice(2, "Axis 2:", kSingleAxesBVar, 1),
    Choice(3, "Velocity Profile:", kNumbersBVar<0, 1>, 1),
    Choice(4, "Start Point:", kNumbersBVar<0, 7>),
    Choice(5, "Direction:", kNumbersBVar<0, 1>),
    Value(6, "Length:", "1500", kTipOneTo2G),
    Value(7, "Width:", "1000", kTipOneTo2G),
    Value(8, "Radius:", "200", kTipOneTo2G),
    Value(9, "Start Velocity:", "10"),
    Value(10, "Driving Velocity:", "8000", kTipOneToMax),
    Value(11, "Acceleration:", "2000"),
    Value(12, "Deceleration:", "2000"),
};
// This panel chooses the two axes and the vector speeds. LINE_2D_CONTINUE then asks only for
// values.
constexpr SlotSpec kLine2dInitial[] = {
    Choice(1, " Axis 1:", kSingleAxesBVar),  Choice(2, "Axis 2:", kSingleAxesBVar, 1),
    Value(3, "Start Velocity:", "100"),      Value(4, "Vector Velocity:", "8000"),
    Value(5, "Vector Acceleration:", "125"),
};
// Here "Axis 1:" and "Axis 2:" are signed values, not axis choices.
constexpr SlotSpec kLine2dContinue[] = {
    Choice(1, " Type:", kNumbersBVar<0, 1>),
    Value(2, "Axis 1:", "0", kTipPlusMinus2G),
    Value(3, "Axis 2:", "0", kTipPlusMinus2G),
};
// The three axis slots start on indexes 0, 1 and 2.
constexpr SlotSpec kLine3dInitial[] = {
    Choice(1, " Axis 1:", kSingleAxesBVar),   Choice(2, "Axis 2:", kSingleAxesBVar, 1),
    Choice(3, "Axis 3:", kSingleAxesBVar, 2), Value(4, "Start Velocity:", "100"),
    Value(5, "Vector Velocity:", "8000"),     Value(6, "Vector Acceleration:", "125"),
};
// This is the 3-axis counterpart of LINE_2D_CONTINUE, with one signed value per axis.
constexpr SlotSpec kLine3dContinue[] = {
    Choice(1, " Type:", kNumbersBVar<0, 1>),
    Value(2, "Axis 1:", "0", kTipPlusMinus2G),
    Value(3, "Axis 2:", "0", kTipPlusMinus2G),
    Value(4, "Axis 3:", "0", kTipPlusMinus2G),
};

// Mixed, multi-segment, helix and ratio.
constexpr SlotSpec kMix2dInitial[] = {
    Choice(1, " Axis 1:", kSingleAxesBVar),
    Choice(2, "Axis 2:", kSingleAxesBVar, 1),
    Choice(3, "Velocity Profile:", kNumbersBVar<0, 1>),
    Value(4, "Start Velocity:", "100"),
    Value(5, "Vector Velocity:", "8000"),
    Value(6, "Vector Acceleration:", "125"),
};
// Slots 3 to 6 are two "Axis 1:"/"Axis 2:" pairs with the same labels, and only the section
// captions above them tell the center from the end. Each pair starts 400 below its caption: Info1
// at 1800 puts slots 3 and 4 at 2200 and 2600, and Info2 at 3400 puts slots 5 and 6 at 3800 and
// 4200.
constexpr SlotSpec kMix2dContinue[] = {
    Choice(1, "Blending Mode:", kNumbersBVar<0, 1>),
    Choice(2, "Type:", kNumbersBVar<1, 5>),
    Value(3, "Axis 1:", "0", kTipPlusMinus2G, 2200),
    Value(4, "Axis 2:", "0", kTipPlusMinus2G, 2600),
    Value(5, "Axis 1:", "0", kTipPlusMinus2G, 3800),
    Value(6, "Axis 2:", "0", kTipPlusMinus2G, 4200),
};
// The number after the section names the first slot under that caption: 3 for the center pair and
// 5 for the end pair.
constexpr SectionSpec kMix2dContinueSections[] = {
    {Section::Info1, 3, "Relative Arc Center Position:", 50, 1800, 3600},
    {Section::Info2, 5, "Relative Arc End Position:", 50, 3400, 3600},
};
// CONTINUE_INTP offers no names at all; its values have empty lists.
constexpr SlotSpec kContinueIntp[] = {
    Choice(1, " Axis 1:", kSingleAxesOnly),
    Choice(2, "Axis 2:", kSingleAxesOnly, 1),
    Choice(3, "Axis 3:", kSingleAxesOnly, 2),
    Choice(4, "Velocity Profile:", kNumbersOnly<0, 1>),
    PlainValue(5, "Start Velocity:", "100"),
    PlainValue(6, "Vector Velocity:", "8000"),
    PlainValue(7, "Vector Acceleration:", "125"),
    PlainValue(8, "Vector Deceleration:", "125"),
};
// Slots 6 and 7 sit under the Info1 caption at 3000, at 3400 and 3800. Slots 8 and 9 follow at
// 4600 and 5000 with no caption of their own.
constexpr SlotSpec kHelix3d[] = {
    Choice(1, " Axis 1:", kSingleAxesBVar),
    Choice(2, "Axis 2:", kSingleAxesBVar, 1),
    Choice(3, "Axis 3:", kSingleAxesBVar, 2),
    Choice(4, "Direction:", kNumbersBVar<0, 1>),
    Value(5, "Vector Velocity:", "8000"),
    Value(6, "Axis 1:", "0", kTipPlusMinus2G, 3400),
    Value(7, "Axis 2:", "0", kTipPlusMinus2G, 3800),
    Value(8, "Number of cycles:", "0", kTipOneToPlus2G, 4600),
    Value(9, "Pitch / Revolution:", "0", kTipOneToPlus2G, 5000),
};
// Its slot number 6 and top of 3000 match the first arc-center value of kHelix3d.
constexpr SectionSpec kHelix3dSections[] = {
    {Section::Info1, 6, "Relative Arc Center Position:", 50, 3000, 3600},
};
// CMX and CDV are choices over 1 to 127, so 0 is never offered.
constexpr SlotSpec kRatioInitial[] = {
    Choice(1, " Axis 1:", kSingleAxesBVar),  Choice(2, "Axis 2:", kSingleAxesBVar, 1),
    Value(3, "Start Velocity:", "100"),      Value(4, "Vector Velocity:", "8000", kTipOneToMax),
    Value(5, "Acceleration:", "125"),        Choice(6, "CMX:", kNumbersBVar<1, 127>),
    Choice(7, "CDV:", kNumbersBVar<1, 127>),
};
// "Axis 1:" is a value with no tooltip, while the direction of axis 2 is a 0/1 choice.
constexpr SlotSpec kRatio2d[] = {
    Choice(1, "Ratio Motion:", kNumbersBVar<0, 1>),
    Value(2, "Axis 1:", "0"),
    Choice(3, "Direction (Axis 2):", kNumbersBVar<0, 1>),
};

// Line scan: no names; the values have empty lists and show "0".
constexpr SlotSpec kLineScan[] = {
    Choice(1, "Axis:", kAxesXYOnly),
    Choice(2, "Scan Type:", kNumbersOnly<0, 3>),
    Choice(3, "Trigger Level:", kNumbersOnly<0, 1>),
    Choice(4, "Pulse Width:", kNumbersOnly<0, 7>),
    PlainValue(5, "Pitch:", "0"),
};
// The position starts at "0" and has an empty list.
constexpr SlotSpec kLineScanStart[] = {
    Choice(1, "Axis:", kAxesXYandXYOnly),
    Choice(2, "Type:", kNumbersOnly<0, 3>),
    PlainValue(3, "Position:", "0"),
};
// All ten offsets share kOffsetList, which holds 256 entries: 0 to 127 (128 entries), then -1 to
// -128 (128 more). Chosen(0) starts each one on "0".
constexpr SlotSpec kLineScanOffset2[] = {
    PlainValue(1, "Start:", "0"),          Choice(2, "Offset[0]:", kOffsetList),
    Choice(3, "Offset[1]:", kOffsetList),  Choice(4, "Offset[2]:", kOffsetList),
    Choice(5, "Offset[3]:", kOffsetList),  Choice(6, "Offset[4]:", kOffsetList),
    Choice(7, "Offset[5]:", kOffsetList),  Choice(8, "Offset[6]:", kOffsetList),
    Choice(9, "Offset[7]:", kOffsetList),  Choice(10, "Offset[8]:", kOffsetList),
    Choice(11, "Offset[9]:", kOffsetList),
};

// The five synchronous-action panels set isrMark. The panels with tall tables set frameHeight,
// addToBatchTop and sendTop together. In most of them sendTop sits 400 below addToBatchTop, for
// example 5800 and 6200.
constexpr std::array kPanels{
    PanelSpec{.key = "SYNC_ACTION",
              .title = "Set the Synchronous Action",
              .lineCost = 2,
              .isrMark = true,
              .frameHeight = 6800,
              .rows = kSyncAction,
              .addToBatchTop = 5800,
              .sendTop = 6200},
    PanelSpec{.key = "SET_COMPARE",
              .title = "Set COMPARE Value",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetCompare},
    PanelSpec{.key = "GET_LATCH",
              .title = "Get the LATCH Value",
              .lineCost = 1,
              .isrMark = true,
              .rows = kGetLatch},
    PanelSpec{.key = "SET_PRESET",
              .title = "Preset Data for Synchronous Action",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetPreset},
    PanelSpec{.key = "SET_OUT",
              .title = "Width of Pulse",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetOut},
    PanelSpec{.key = "RECTANGLE",
              .title = "2-Axis Rectangular Motion",
              .lineCost = 4,
              .frameHeight = 6800,
              .rows = kRectangle,
              .addToBatchTop = 5800,
              .sendTop = 6200},
    PanelSpec{.key = "LINE_2D_INITIAL",
              .title = "Set Parameters for 2-Axis Linear Motion",
              .lineCost = 2,
              .rows = kLine2dInitial},
    PanelSpec{.key = "LINE_2D_CONTINUE",
              .title = "2-Axis Continuous Linear Motion",
              .lineCost = 1,
              .rows = kLine2dContinue},
    PanelSpec{.key = "LINE_3D_INITIAL",
              .title = " Set Parameters for 3-Axis Linear Motion",
              .lineCost = 2,
              .rows = kLine3dInitial},
    PanelSpec{.key = "LINE_3D_CONTINUE",
              .title = "3-Axis Continuous Linear Motion",
              .lineCost = 1,
              .rows = kLine3dContinue},
    PanelSpec{.key = "MIX_2D_INITIAL",
              .title = "Set Parameters for 2-Axis Motion",
              .lineCost = 2,
              .rows = kMix2dInitial},
    PanelSpec{.key = "MIX_2D_CONTINUE",
              .title = "Linear and Circular 2-Axis Motion ",
              .lineCost = 2,
              .frameHeight = 6000,
              .rows = kMix2dContinue,
              .sections = kMix2dContinueSections,
              .addToBatchTop = 5000,
              .sendTop = 5400},
    PanelSpec{.key = "CONTINUE_INTP",
              .title = "Multi-Segment Continuous Interpolation",
              .frameHeight = 5000,
              .rows = kContinueIntp,
              .addToBatchTop = 4200,
              .sendTop = 4600},
    // Its builder does nothing: the panel shown before stays.
    PanelSpec{.key = "CONTINUE_INTP_ARRAY", .builds = false},
    PanelSpec{.key = "HELIX_3D",
              .title = "3-Axis Helical Motion",
              .lineCost = 3,
              .frameHeight = 6400,
              .rows = kHelix3d,
              .sections = kHelix3dSections,
              .addToBatchTop = 5600,
              .sendTop = 6000},
    PanelSpec{.key = "RATIO_INITIAL",
              .title = "2-Axis Ratio Motion: Initialization",
              .lineCost = 2,
              .rows = kRatioInitial},
    PanelSpec{.key = "RATIO_2D", .title = "2-Axis Ratio Motion", .lineCost = 1, .rows = kRatio2d},
    PanelSpec{.key = "LINE_SCAN", .title = "Line Scan: Initial Setting", .rows = kLineScan},
    PanelSpec{.key = "LINE_SCAN_START", .title = "Start Line Scan", .rows = kLineScanStart},
    // "Send" follows the eleven slots at tab position 13.
    PanelSpec{.key = "LINE_SCAN_OFFSET2",
              .title = "Set the Line Scan Offset Values",
              .frameHeight = 6800,
              .rows = kLineScanOffset2,
              .addToBatchTop = 5780,
              .sendTop = 6200,
              .sendTabIndex = 13},
};

// The build fails here if this family breaks detail::FamilyIsValid.
static_assert(detail::FamilyIsValid(kPanels));

}  // namespace

// The returned span views the static kPanels array, so callers may keep it for the life of the
// program.
std::span<const PanelSpec> ContinuousPanels() {
    return kPanels;
}

}  // namespace panels
