// "Help for Firmware Update": the steps of a firmware download over a
// serial port, with "fig." buttons for the wiring, the DIP switch and the
// read-only jumper. The "Help" button of the firmware dialog opens it with
// one call: Forms::Show<HelpForUpdateFirmwareForm>(). Its "OK" gives the
// focus back to that dialog when it is still open.
#pragma once

#include "aux_windows/info_window.h"

class HelpForUpdateFirmwareForm : public HelpStepsForm {
    Q_OBJECT
  public:
    HelpForUpdateFirmwareForm();
    QPushButton* cmdFig1 = nullptr;  // the wiring, beside step 2
    QPushButton* cmdFig2 = nullptr;  // the DIP switch, beside step 3
    QPushButton* cmdFig3 = nullptr;  // the jumper, beside step 4
};
