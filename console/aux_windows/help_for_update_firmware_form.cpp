/*
 * Gives HelpStepsForm twelve step lines and three figure buttons, for wiring, DIP switch and
 * jumper. The constructor then takes the created buttons in kFigures order. Unlike the serial
 * network help, it passes "Help" as the third argument.
 */
#include "aux_windows/help_for_update_firmware_form.h"

#include "aux_windows/fig_dip_switch_form.h"
#include "aux_windows/fig_wire_connect_form.h"
#include "aux_windows/jumper_lock_file.h"

namespace {

// The step lines in display order; "\r\n" splits step 6 onto a second, indented line.
constexpr const char* kSteps[] = {
    "1. Turn off NX-K4720B.",
    "2. Connect PC and NX-K4720B by RZ-7341 (Tx, Rx, GND).",
    "3. Adjust the DIP switch of NX-K4720B to 'Init' position.",
    "4. Move Jumper 1 cap to Disable pins.",
    "5. Turn on NX-K4720B.",
    "6. Delete the old 'autoexec.bat' and 'QK72B_xx.exe'. Then, copy \r\n"
    "      new ones into the installation directory of Drivix Utility.",
    "7. Select COM port no. in the ComboBox.",
    "8. Click 'Download' button to update firmware.",
    "9. After download process finished, turn off NX-K4720B.",
    "10. Move Jumper 1 cap to Enable pins.",
    "11. Adjust DIP switch to 'Run' position.",
    "12. Turn on NX-K4720B.",
};

// The "fig." buttons and the steps they stand beside.
constexpr HelpStepsForm::FigureButton kFigures[] = {
    {"cmdFig1", 1, &ShowForm<FigwireConnectForm>},
    {"cmdFig2", 2, &ShowForm<FigDipSwitchForm>},
    {"cmdFig3", 3, &ShowForm<JumperLockFile>},
};

}  // namespace

HelpForUpdateFirmwareForm::HelpForUpdateFirmwareForm()
    : HelpStepsForm("HelpForUpdateFirmwareForm", "Help for Firmware Update", "Help", kSteps,
                    kFigures, "UpdateFirmwareForm") {
    // Button i is the i-th entry of kFigures; each entry's step number counts from 0, so steps 2,
    // 3 and 4 carry the buttons.
    cmdFig1 = FigureButtonAt(0);
    cmdFig2 = FigureButtonAt(1);
    cmdFig3 = FigureButtonAt(2);
}
