// Panel rows of the interrupt-control commands and of the drive and stop
// commands.
#include "panels/panel_table_lists.h"

namespace panels {

namespace {

using namespace lists;
using S = SlotControl;

// The bit values of the eight interrupt return signals.
constexpr std::string_view kReturnSignals[] = {"1", "2", "4", "8", "16", "32", "64", "128"};
// Items only, with no names; Chosen(0) in kGetRintState shows "1", the first signal bit.
constexpr ListRun kReturnSignalList[] = {Items(kReturnSignals)};

// In kAxisSetsBVar the bVAR names start at index 15, so Chosen(14) selects the last axis set.
constexpr SlotSpec kAxisSlot{1, S::Choice, "Axis:", kAxisSetsBVar, Chosen(14)};
// Factors 0 to 7 fill indexes 0 to 7, and the bVAR names follow at 8.
constexpr SlotSpec kFactorSlot{2, S::Choice, "Interrupt Factor:", kNumbersBVar<0, 7>, Chosen(0)};

// Enabling a factor adds slot 3, the ISR, over the ISR names offered while ShowVariableNames is
// set.
constexpr SlotSpec kIntfactorEnable[] = {
    kAxisSlot,
    kFactorSlot,
    {3, S::Choice, "ISR:", kIsrNamesWhileShown, Chosen(0)},
};
// Disabling reuses the same axis and factor rows, without the ISR slot.
constexpr SlotSpec kIntfactorDisable[] = {kAxisSlot, kFactorSlot};
// The state read back is shown in txt_1_Read under the slot-2 label.
constexpr SlotSpec kGetRintState[] = {
    {1, S::Choice, "Wait No.:", kReturnSignalList, Chosen(0)},
    {2, S::ReadBack1Read, "State:"},
};
constexpr SlotSpec kAxisOnly[] = {kAxisSlot};
// The interpolation type is 0 or 1, with the bVAR names from index 2.
constexpr SlotSpec kIntpEnd[] = {
    {1, S::Choice, "Interpolation Type:", kNumbersBVar<0, 1>, Chosen(0)},
};

// Entries without rows have no slots. ENABLE_RINT, DISABLE_RINT, GET_RINT_STATE and STOP_WAIT set
// no lineCost, and several entries set no isrMark; both fields keep PanelSpec's defaults there.
constexpr std::array kPanels{
    PanelSpec{.key = "ENABLE_INT", .title = "Enable Interrupt", .lineCost = 1},
    PanelSpec{.key = "DISABLE_INT", .title = "Disable Interrupt", .lineCost = 1},
    PanelSpec{.key = "INTFACTOR_ENABLE",
              .title = "Set Interrupt Factor",
              .lineCost = 1,
              .isrMark = true,
              .rows = kIntfactorEnable},
    PanelSpec{.key = "INTFACTOR_DISABLE",
              .title = "Disable Interrupt Factor",
              .lineCost = 1,
              .isrMark = true,
              .rows = kIntfactorDisable},
    PanelSpec{.key = "ENABLE_RINT", .title = "Enable Interrupt Return Signal"},
    PanelSpec{.key = "DISABLE_RINT", .title = "Disable Interrupt Return Signal"},
    PanelSpec{
        .key = "GET_RINT_STATE", .title = "Get Interrupt Return Signal", .rows = kGetRintState},
    PanelSpec{.key = "DRV_HOLD",
              .title = "Holding Driving Command",
              .lineCost = 1,
              .isrMark = true,
              .rows = kAxisOnly},
    PanelSpec{.key = "DRV_START",
              .title = "Continue Driving",
              .lineCost = 1,
              .isrMark = true,
              .rows = kAxisOnly},
    PanelSpec{.key = "STOP_WAIT", .title = "Wait for the Motion to Complete", .rows = kAxisOnly},
    PanelSpec{.key = "STOP_SLOWLY",
              .title = "Gradual Stopping of the Motion",
              .lineCost = 1,
              .rows = kAxisOnly},
    PanelSpec{.key = "STOP_SUDDENLY",
              .title = "Stops Immediately the Assigned Axes",
              .lineCost = 1,
              .rows = kAxisOnly},
    PanelSpec{
        .key = "VSTOP_SLOWLY", .title = "Gradually Stops Interpolation Motion", .lineCost = 1},
    PanelSpec{
        .key = "VSTOP_SUDDENLY", .title = "Immediately Stops Interpolation Motion", .lineCost = 1},
    PanelSpec{.key = "CLEAR_STOP", .title = "Clear Stop Status", .lineCost = 1},
    PanelSpec{.key = "INTP_END", .title = "End of Interpolation", .lineCost = 1, .rows = kIntpEnd},
};

// Checked at compile time; an entry that fails stops the build.
static_assert(detail::FamilyIsValid(kPanels));

}  // namespace

// A view of the static table, valid for the whole run.
std::span<const PanelSpec> InterruptPanels() {
    return kPanels;
}

}  // namespace panels
