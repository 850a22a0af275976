/*
 * The key and both flags are recorded before the key's action is looked up, so even an ignored or
 * unknown key updates TreeString and PanelBoundToRow. ShowVariableNames is set true on every call,
 * so plans built here always include the guarded name runs.
 */
#include "panels/panel_dispatcher.h"

#include "platform/message_service.h"

void ShowCommandPanel(const QString& Key, bool FromRow, PanelArea& area, QString& TreeString) {
    TreeString = Key;
    area.panel.ShowVariableNames = true;
    area.panel.PanelBoundToRow = FromRow;

    switch (panels::PanelKeyActionFor(Key)) {
        case panels::PanelKeyAction::None:
            return;
        case panels::PanelKeyAction::HideSheetAndScrollBar:
            area.InnerPicture.hide();
            if (area.ScrollBarProperty) area.ScrollBarProperty(false);
            return;
        case panels::PanelKeyAction::HideSheet:
            area.InnerPicture.hide();
            return;
        case panels::PanelKeyAction::BuildPanel:
            // A key without a panel row yields nullopt, and nothing is built or reset for it.
            if (const std::optional<panels::PanelPlan> plan =
                    panels::PanelPlanFor(Key, area.panel.ShowVariableNames))
                ApplyPanelPlan(*plan, area);
            return;
        case panels::PanelKeyAction::WrongNode:
            MsgBox(QStringLiteral("Wrong node"), MsgButtons::Ok, MsgIcon::None);
            return;
    }
}
