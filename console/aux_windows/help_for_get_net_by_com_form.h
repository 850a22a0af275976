// "Help for Getting Network Setting By COM Port": the steps for reading and
// writing the controller's network settings over its serial console, with
// "fig." buttons for the wiring and the DIP switch. The "Help" button of the
// serial network-settings dialog opens it with one call:
// Forms::Show<HelpForGetNetByComForm>(). Its "OK" gives the focus back to
// that dialog when it is still open.
#pragma once

#include "aux_windows/info_window.h"

class HelpForGetNetByComForm : public HelpStepsForm {
    Q_OBJECT
  public:
    HelpForGetNetByComForm();
    QPushButton* cmdFig1 = nullptr;  // the wiring, beside step 2
    QPushButton* cmdFig2 = nullptr;  // the DIP switch, beside step 3
};
