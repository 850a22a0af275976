#include "panels/panel_dispatcher.h"

#include "panels/parameter_panel.h"

void ShowCommandPanel(const QString& key, bool fromRow, QString& TreeString,
                      ParameterPanel& panel) {
    TreeString = key;
    panel.ShowVariableNames = true;
    panel.PanelBoundToRow = fromRow;
}
