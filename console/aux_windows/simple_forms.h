// The auxiliary windows that the main window only opens: the About box and
// the table of macro-program function lines. Each carries its caption and
// its closing button; the rest of each window is built with its own feature.
#pragma once

#include <QPushButton>

#include "platform/window_registry.h"

// "About Drivix".
class AboutForm : public Form {
    Q_OBJECT
  public:
    AboutForm();
    QPushButton* Command1 = nullptr;
};

// "Table of MP Function Lines".
class TableMpFuncLineForm : public Form {
    Q_OBJECT
  public:
    TableMpFuncLineForm();
    QPushButton* cmdMutiLines = nullptr;
    QPushButton* cmdOK = nullptr;
};
