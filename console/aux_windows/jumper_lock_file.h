// "Jumper - Enable/Disable Read-Only": the read-only jumper JP1 and its two
// cap positions. Opened by the "fig." button beside the jumper step of the
// firmware help.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "platform/window_registry.h"

class JumperLockFile : public Form {
    Q_OBJECT
  public:
    JumperLockFile();
    QLabel* Image1 = nullptr;
    QPushButton* cmdOK = nullptr;
};
