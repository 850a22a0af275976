// The panel dispatcher: the one way the console asks for a parameter panel.
#pragma once

#include <QString>

#include "panels/panel_build.h"

// ShowCommandPanel: TreeString becomes Key, ShowVariableNames is set and
// PanelBoundToRow becomes FromRow; then the key's action of the dispatcher's
// key table (PanelKeyActionFor, panel_table.h):
//   "R"                    nothing more;
//   "C1", ""               the sheet hidden, the viewport's scroll bar off;
//   a folder of the tree   the sheet hidden (a scroll bar stays);
//   a command key          its panel built (CONTINUE_INTP_ARRAY builds
//                          nothing: the previous panel stays);
//   anything else          the box "Wrong node" (OK only, no icon, no title
//                          of its own); the panel stays as it is.
// Keys are compared exactly, case-sensitive.
void ShowCommandPanel(const QString& Key, bool FromRow, PanelArea& area, QString& TreeString);
