// Panel rows of the interpolation commands: axis assignment, interpolation
// mode, the vector speed parameters, lines, arcs and circles.
#include "panels/panel_table_lists.h"

namespace panels {

namespace {

using namespace lists;
using S = SlotControl;

// The third-axis list opens with "0" ahead of the four axes, so its indexes run 0:"0", 1:X, 2:Y,
// 3:Z, 4:U. Chosen(3) in kAxisAssign therefore lands on Z, not U.
constexpr std::string_view kZeroThenAxes[] = {"0", "X", "Y", "Z", "U"};
// With ShowVariableNames set, the bVAR names follow the five items from index 5; the axis indexes
// stay the same either way.
constexpr ListRun kThirdAxisList[] = {Items(kZeroThenAxes), NamesWhileShown(kBVarNames)};

// Unit captions for the acceleration and deceleration rows; the rate rows use the squared form,
// which ends in the superscript two.
constexpr std::string_view kUnitPpsPerSec = "[PPS/Sec]";
constexpr std::string_view kUnitPpsPerSecSquared = "[PPS/Sec\u00B2]";

// The one value slot of a vector-parameter panel.
constexpr SlotSpec VectorValue(std::string_view label, std::string_view preset,
                               std::string_view toolTip = {}, std::string_view unit = {}) {
    // Slot 1 is a value combo over the VAR names (offered while ShowVariableNames is set) that
    // starts by showing the preset text. Tool tip and unit default to empty, so the start-velocity
    // and velocity panels carry neither. Designated initializers must follow SlotSpec's member
    // order, the same order the positional braces in Displacement rely on.
    return {.slot = 1,
            .control = S::Value,
            .label = label,
            .list = kVarNamesWhileShown,
            .preset = Shows(preset),
            .toolTip = toolTip,
            .unit = unit};
}

// A displacement or relative position: a value over the VAR names, "0".
constexpr SlotSpec Displacement(int slot, SlotControl control, std::string_view label) {
    // Positional braces fill slot, control, label, list, preset and tool tip in that order. Every
    // displacement starts at "0" and gets the ±2,000,000,000 tip, so only the control kind tells a
    // plain row from a Frame2 or Frame3 row.
    return {slot, control, label, kVarNamesWhileShown, Shows("0"), kTipPlusMinus2G};
}

// kSingleAxesBVar puts X at 0 and Y at 1, so the default assignment is X, Y and, through the
// third-axis list, Z.
constexpr SlotSpec kAxisAssign[] = {
    {1, S::Choice, "First Axis:", kSingleAxesBVar, Chosen(0)},
    {2, S::Choice, "Second Axis:", kSingleAxesBVar, Chosen(1)},
    {3, S::Choice, "Third Axis:", kThirdAxisList, Chosen(3)},
};
// Modes 0 to 11 take indexes 0 to 11, so the bVAR names begin at 12; Chosen(0) shows mode 0.
constexpr SlotSpec kVectorSpeed[] = {
    {1, S::Choice, "Mode:", kNumbersBVar<0, 11>, Chosen(0)},
};
// One single-row panel per vector parameter; only the label, preset, tool tip and unit differ
// between them.
constexpr SlotSpec kSetVsv[] = {VectorValue("Start Velocity:", "125")};
constexpr SlotSpec kSetVv[] = {VectorValue("Vector Velocity:", "100")};
constexpr SlotSpec kSetVa[] = {VectorValue(
    "Vector Acceleration:", "125",
    "Maximum Acceleration = (Max Velocity * 125); Minimum Acceleration = (Max Velocity / 64)",
    kUnitPpsPerSec)};
constexpr SlotSpec kSetVd[] = {VectorValue(
    "Vector Deceleration:", "125",
    "Maximum Deceleration = (Max Velocity * 125); Minimum Deceleration = (Max Velocity / 64)",
    kUnitPpsPerSec)};
constexpr SlotSpec kSetVk[] = {VectorValue("Acceleration Rate:", "10",
                                           "Maximum Acceleration Rate = 2,000,000,000; Minimum "
                                           "Acceleration Rate = (Max Velocity * 0.0119211)",
                                           kUnitPpsPerSecSquared)};
constexpr SlotSpec kSetVl[] = {VectorValue("Deceleration Rate:", "100",
                                           "Maximum Deceleration Rate = 2,000,000,000; Minimum "
                                           "Deceleration Rate = (Max Velocity * 0.0119211)",
                                           kUnitPpsPerSecSquared)};
// The offset row has a range tip but no unit caption.
constexpr SlotSpec kSetVao[] = {VectorValue("Offset Pulses:", "200", "-32,768 ~ +32,767")};

// Line rows are plain value slots numbered from 1, one per displacement: two for LINE_2D and three
// for LINE_3D.
constexpr SlotSpec kLine2d[] = {
    Displacement(1, S::Value, "Displ. (axis1):"),
    Displacement(2, S::Value, "Displ. (axis2):"),
};
constexpr SlotSpec kLine3d[] = {
    Displacement(1, S::Value, "Displ. (axis1):"),
    Displacement(2, S::Value, "Displ. (axis2):"),
    Displacement(3, S::Value, "Displ. (axis3):"),
};
// Arcs: the centre in Frame2, the end in Frame3, each on axis 1 and axis 2.
constexpr SlotSpec kArc[] = {
    Displacement(1, S::ValueFrame2, "Axis 1:"),
    Displacement(2, S::ValueFrame2, "Axis 2:"),
    Displacement(3, S::ValueFrame3, "Axis 1:"),
    Displacement(4, S::ValueFrame3, "Axis 2:"),
};
// A circle needs only its centre, so it fills slots 1 and 2 in Frame2 and its panels list no
// Frame3.
constexpr SlotSpec kCircle[] = {
    Displacement(1, S::ValueFrame2, "Axis 1:"),
    Displacement(2, S::ValueFrame2, "Axis 2:"),
};

// The sub-frames of the arc and circle panels: rows at 400 and 800 inside,
// controls at Left 1480.
constexpr SubFrameSpec PositionFrame(SubFrame frame, int top, std::string_view caption) {
    // Every sub-frame is 3600 wide and 1400 tall at left 50; only the frame, top and caption vary.
    // For the arc, tops 1000 and 2600 place the first frame at 1000–2400 and the second at
    // 2600–4000. Both sit above the add-to-batch row at 4400 and the send row at 4800, inside the
    // 5400-high frame.
    return {.frame = frame,
            .left = 50,
            .top = top,
            .width = 3600,
            .height = 1400,
            .caption = caption,
            .rowTop = 400,
            .controlLeft = 1480};
}
constexpr SubFrameSpec kArcFrames[] = {
    PositionFrame(SubFrame::Frame2, 1000, "Relative Arc Center Position:"),
    PositionFrame(SubFrame::Frame3, 2600, "Relative Arc End Position:"),
};
// Each circle direction keeps its own one-frame array, so each panel carries its own caption text.
constexpr SubFrameSpec kCircleCwFrame[] = {
    PositionFrame(SubFrame::Frame2, 1000, "Relative Circle Center Position:"),
};
constexpr SubFrameSpec kCircleCcwFrame[] = {
    PositionFrame(SubFrame::Frame2, 1000, "Relative Circle Center Position"),
};

// The element type is deduced from the PanelSpec entries, and fields an entry leaves out keep
// PanelSpec's defaults. Only the arc panels set frameHeight and the button tops. They cost 2
// lines, while every other panel here costs 1. Both arc directions share the same rows and frames
// and differ only in key and title.
constexpr std::array kPanels{
    PanelSpec{.key = "AXIS_ASSIGN",
              .title = "Assigning the Axes for Interpolation",
              .lineCost = 1,
              .isrMark = true,
              .rows = kAxisAssign},
    PanelSpec{.key = "VECTOR_SPEED",
              .title = "Interpolation Mode Assignment",
              .lineCost = 1,
              .isrMark = true,
              .rows = kVectorSpeed},
    PanelSpec{.key = "SET_VSV",
              .title = "Set the Vector Starting Speed",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetVsv},
    PanelSpec{.key = "SET_VV",
              .title = "Setting the Vector Speed",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetVv},
    PanelSpec{.key = "SET_VA",
              .title = "Setting the Vector Acceleration ",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetVa},
    PanelSpec{.key = "SET_VD",
              .title = "Setting the Vector Deceleration ",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetVd},
    PanelSpec{.key = "SET_VK",
              .title = "Setting the Vector Acceleration Rate",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetVk},
    PanelSpec{.key = "SET_VL",
              .title = "Setting the Vector Deceleration Rate",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetVl},
    PanelSpec{.key = "SET_VAO",
              .title = "Number of Remaining Offset Pulses",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetVao},
    PanelSpec{.key = "LINE_2D",
              .title = "2-Axis Linear Interpolation Motion",
              .lineCost = 1,
              .isrMark = true,
              .rows = kLine2d},
    PanelSpec{.key = "LINE_3D",
              .title = "3-Axis Linear Interpolation Motion",
              .lineCost = 1,
              .isrMark = true,
              .rows = kLine3d},
    PanelSpec{.key = "ARC_CW",
              .title = "2-Axis Linear Interpolation Motion (CW)",
              .lineCost = 2,
              .isrMark = true,
              .frameHeight = 5400,
              .rows = kArc,
              .subFrames = kArcFrames,
              .addToBatchTop = 4400,
              .sendTop = 4800},
    PanelSpec{.key = "ARC_CCW",
              .title = "2-Axis Linear Interpolation Motion(CCW)",
              .lineCost = 2,
              .isrMark = true,
              .frameHeight = 5400,
              .rows = kArc,
              .subFrames = kArcFrames,
              .addToBatchTop = 4400,
              .sendTop = 4800},
    PanelSpec{.key = "CIRCLE_CW",
              .title = "Circular Interpolation Motion(CW)",
              .lineCost = 1,
              .isrMark = true,
              .rows = kCircle,
              .subFrames = kCircleCwFrame},
    PanelSpec{.key = "CIRCLE_CCW",
              .title = "Circular Interpolation Motion(CCW)",
              .lineCost = 1,
              .isrMark = true,
              .rows = kCircle,
              .subFrames = kCircleCcwFrame},
};

// detail::FamilyIsValid runs at compile time over the whole table, so an entry that fails it stops
// the build.
static_assert(detail::FamilyIsValid(kPanels));

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const PanelSpec> InterpolationPanels() {
    return kPanels;
}

}  // namespace panels
