// Panel rows of the status commands (positions, velocity and acceleration
// reads, digital inputs, errors) and of the Torvo I/O commands.
#include "panels/panel_table_lists.h"

namespace panels {

namespace {

using namespace lists;
using S = SlotControl;

// Axis sets with the bVAR names from 15, where Chosen(14) is the last axis set; used where a
// position is set.
constexpr SlotSpec kAxisSetsSlot{1, S::Choice, "Axis:", kAxisSetsBVar, Chosen(14)};
// The four axes with the bVAR names from 4, where Chosen(0) is X; used by the single-axis reads.
constexpr SlotSpec kSingleAxisSlot{1, S::Choice, "Axis:", kSingleAxesBVar, Chosen(0)};

// Shared by SET_LP and SET_EP: an axis set, then a position value starting at "0".
constexpr SlotSpec kSetPosition[] = {
    kAxisSetsSlot,
    {2, S::Value, "Position:", kVarNamesWhileShown, Shows("0"), kTipPlusMinus2G},
};
// Shared by GET_LP, GET_EP and GET_ERROR_CODE.
constexpr SlotSpec kSingleAxis[] = {kSingleAxisSlot};
// GET_CV, GET_CA and GET_DI_ALL offer the four axes alone, with no names.
constexpr SlotSpec kSingleAxisOnly[] = {
    {1, S::Choice, "Axis:", kSingleAxesOnly, Chosen(0)},
};
// Trigger levels 0 to 9, with the bVAR names from 10.
constexpr SlotSpec kGetDi[] = {
    kSingleAxisSlot,
    {2, S::Choice, "Trigger Level:", kNumbersBVar<0, 9>, Chosen(0)},
};
// Input groups run 0 to 15 but output groups only 0 to 7; the output data is a 16-bit value per
// its tip.
constexpr SlotSpec kTorvoIn[] = {
    {1, S::Choice, "Group Number:", kNumbersBVar<0, 15>, Chosen(0)},
};
constexpr SlotSpec kTorvoOut[] = {
    {1, S::Choice, "Group Number:", kNumbersBVar<0, 7>, Chosen(0)},
    {2, S::Value, "Data:", kVarNamesWhileShown, Shows("0"), "0 ~ +65535"},
};

// GET_CV and GET_CA set neither lineCost nor isrMark, and GET_ERROR has no rows and so no slots.
constexpr std::array kPanels{
    PanelSpec{.key = "SET_LP",
              .title = "Set Logical Position",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetPosition},
    PanelSpec{.key = "GET_LP",
              .title = "Get Logical Position",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSingleAxis},
    PanelSpec{.key = "SET_EP",
              .title = "Set Encoder Position",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSetPosition},
    PanelSpec{.key = "GET_EP",
              .title = "Get Encoder Position",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSingleAxis},
    PanelSpec{.key = "GET_CV", .title = "Get Current Velocity", .rows = kSingleAxisOnly},
    PanelSpec{.key = "GET_CA", .title = "Get Current Acceleration", .rows = kSingleAxisOnly},
    PanelSpec{.key = "GET_DI",
              .title = "Read Digital Input Status",
              .lineCost = 1,
              .isrMark = true,
              .rows = kGetDi},
    PanelSpec{.key = "GET_DI_ALL",
              .title = "Get All Digital Input",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSingleAxisOnly},
    PanelSpec{.key = "GET_ERROR", .title = "Read Error Status", .lineCost = 1, .isrMark = true},
    PanelSpec{.key = "GET_ERROR_CODE",
              .title = "Read Error Status",
              .lineCost = 1,
              .isrMark = true,
              .rows = kSingleAxis},
    PanelSpec{.key = "TORVO_IN",
              .title = "Read Torvo Digital Input Signal",
              .lineCost = 1,
              .isrMark = true,
              .rows = kTorvoIn},
    PanelSpec{.key = "TORVO_OUT",
              .title = "Set Torvo Digital Output",
              .lineCost = 1,
              .isrMark = true,
              .rows = kTorvoOut},
};

// Checked at compile time; an entry that fails stops the build.
static_assert(detail::FamilyIsValid(kPanels));

}  // namespace

// A view of the static table, valid for the whole run.
std::span<const PanelSpec> StatusPanels() {
    return kPanels;
}

}  // namespace panels
