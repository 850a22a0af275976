// "Wire Connection": how the PC's COM port is wired to the controller's
// terminal block through the serial cable RZ-7341. Opened by the "fig."
// button beside the wiring step of either help dialog.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "platform/window_registry.h"

class FigwireConnectForm : public Form {
    Q_OBJECT
  public:
    FigwireConnectForm();
    QLabel* Image1 = nullptr;
    QPushButton* OKButton = nullptr;
};
