// The panel dispatcher: ShowCommandPanel opens the parameter panel of a
// command-tree key or a command name.
#pragma once

#include <QString>

class ParameterPanel;

// ShowCommandPanel: the key becomes the current command name TreeString,
// variable names are offered in the lists about to be built, and the panel
// stands for a command-table row while fromRow is true.
//
// Seam: building the panel of each key (hiding the sheet for folder keys,
// "Wrong node" for unknown keys) joins this function with the panel
// builders; until then it only sets TreeString and the two flags.
void ShowCommandPanel(const QString& key, bool fromRow, QString& TreeString, ParameterPanel& panel);
