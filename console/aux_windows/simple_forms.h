// The auxiliary windows that the main window only opens: the serial
// network settings and the firmware update. Each carries its caption and its
// closing button; the rest of each window is built with its own feature.
#pragma once

#include <QPushButton>

#include "platform/window_registry.h"

// "Network Setting By COM Port": the network settings over the serial console.
class GetNetByComForm : public Form {
    Q_OBJECT
  public:
    GetNetByComForm();
    QPushButton* cmdExit = nullptr;
};

// "Update Firmware": the firmware download over a serial port.
class UpdateFirmwareForm : public Form {
    Q_OBJECT
  public:
    UpdateFirmwareForm();
    QPushButton* cmdExit = nullptr;
};
