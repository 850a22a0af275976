// "Function list for multiple function lines": the commands that take more
// than one line inside a macro program or interrupt routine. Opened from
// the table of function lines.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "platform/window_registry.h"

class MutipleFuncLineListForm : public Form {
    Q_OBJECT
  public:
    MutipleFuncLineListForm();
    QLabel* Image1 = nullptr;
    QPushButton* cmdOK = nullptr;
};
