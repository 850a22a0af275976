// "Table of MP Function Lines": how many function lines each macro program
// and interrupt routine may hold. Opened by the "&FLine Table" menu item and
// the toolbar's "FLine Table"; its button shows the commands that take more
// than one line.
#pragma once

#include <QLabel>
#include <QPushButton>

#include "platform/window_registry.h"

class TableMpFuncLineForm : public Form {
    Q_OBJECT
  public:
    TableMpFuncLineForm();
    QLabel* Image1 = nullptr;
    QPushButton* cmdMutiLines = nullptr;
    QPushButton* cmdOK = nullptr;
};
