// "DIP Switch": the controller's DIP switch at Init (left) and at Run
// (right). Opened by the "fig." button beside the DIP-switch step of either
// help dialog.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "platform/window_registry.h"

class FigDipSwitchForm : public Form {
    Q_OBJECT
  public:
    FigDipSwitchForm();
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPushButton* cmdOK = nullptr;
};
