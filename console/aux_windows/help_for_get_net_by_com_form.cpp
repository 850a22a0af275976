/*
 * Gives HelpStepsForm the step lines and the figure buttons, and HelpStepsForm builds the window
 * from them. The constructor then takes the buttons HelpStepsForm created, in the order of
 * kFigures.
 */
#include "aux_windows/help_for_get_net_by_com_form.h"

#include "aux_windows/fig_dip_switch_form.h"
#include "aux_windows/fig_wire_connect_form.h"

namespace {

// The step lines in display order; "\r\n" splits step 3 onto a second, indented line.
constexpr const char* kSteps[] = {
    "Step 1: Turn off NX-K4720B.",
    "Step 2: Connect PC and NX-K4720B by RZ-7341 (Tx, Rx, GND).",
    "Step 3: Adjust the DIP switch of NX-K4720B to 'Init' position.\r\n"
    "                Turn on NX-K4720B.",
    "Step 4: Select COM port.",
    "Step 5: Click 'Get' button to show the current setting.",
    "Step 6: Fill out IP, Mask and Gateway, then click 'Set' button",
    "Step 7: Trun off NX-K4720B and adjust DIP switch to 'Run' position.",
    "Step 8: Turn on NX-K4720B again.",
};

// The "fig." buttons and the steps they stand beside.
constexpr HelpStepsForm::FigureButton kFigures[] = {
    {"cmdFig1", 1, &ShowForm<FigwireConnectForm>},
    {"cmdFig2", 2, &ShowForm<FigDipSwitchForm>},
};

}  // namespace

// FigureButtonAt indexes kFigures, so cmdFig1 is entry 0 and cmdFig2 is entry 1. The step numbers
// in kFigures count from 0, so 1 stands beside "Step 2".
HelpForGetNetByComForm::HelpForGetNetByComForm()
    : HelpStepsForm("HelpForGetNetByComForm", "Help for Getting Network Setting By COM Port", "",
                    kSteps, kFigures, "GetNetByComForm") {
    cmdFig1 = FigureButtonAt(0);
    cmdFig2 = FigureButtonAt(1);
}
