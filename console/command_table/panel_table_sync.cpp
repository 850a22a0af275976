#include "command_table/panel_table_sync.h"

#include <optional>

#include "command_table/command_table.h"
#include "panels/panel_table.h"
#include "panels/parameter_panel.h"
#include "platform/visibility.h"

namespace {

// The panel combo of that name, or nullopt.
std::optional<panels::ControlId> PanelCombo(QStringView name) {
    for (int i = 0; i < panels::kControlCount; ++i) {
        const auto id = static_cast<panels::ControlId>(i);
        if (panels::KindOf(id) != panels::ControlKind::ComboBox) continue;
        const std::string_view n = panels::ControlName(id);
        if (name == QLatin1String(n.data(), qsizetype(n.size()))) return id;
    }
    return std::nullopt;
}

bool IsValueCombo(QStringView name) {
    return name.contains(u"_Write");
}

}  // namespace

int BoundColumn(QStringView comboName) {
    const std::optional<panels::ControlId> id = PanelCombo(comboName);
    if (!id) return 0;
    if (*id == panels::ControlId::CardNo_ComboBox) return 2;
    return panels::SlotOf(*id) + 2;
}

void ClickInputComboBox(ComboBox& InputComboBox, const PanelTableSync& sync) {
    if (!sync.UpdateFlexGrid || !sync.PanelReadyFlag || !sync.PanelBoundToRow) return;
    if (sync.table.MSFlexGrid1->textMatrix(sync.table.HighlightedRow, 1) != sync.TreeString) return;
    WritePanelComboToTable(InputComboBox, sync);
}

void WritePanelComboToTable(ComboBox& Combo, const PanelTableSync& sync) {
    const QString name = Combo.objectName();
    const int column = BoundColumn(name);
    if (column == 0) return;
    FlexGrid& grid = *sync.table.MSFlexGrid1;
    if (column >= grid.cols()) return;  // the row's layout has not made the column
    const QString text = Combo.text();
    grid.setTextMatrix(sync.RowPosition, column, text);

    ComboBox* counterpart =
        IsValueCombo(name) ? sync.table.writeComboBox_FlexGrid : sync.table.rComboBox_FlexGrid;
    if (counterpart && OwnVisible(counterpart) && sync.ColumnPosition == column)
        counterpart->setText(text);
}

void ControlKeyBoardInput(ComboBox& IComboBox, const PanelTableSync& sync) {
    ClickInputComboBox(IComboBox, sync);
}

void CardNo_ComboBox_Change(ComboBox& CardNo_ComboBox, const PanelTableSync& sync) {
    if (sync.UpdateFlexGrid && sync.PanelReadyFlag) WritePanelComboToTable(CardNo_ComboBox, sync);
}

void WirePanelComboEvents(ParameterPanel& panel, const PanelTableSync& sync) {
    const PanelTableSync* s = &sync;
    for (int i = 0; i < panels::kControlCount; ++i) {
        const auto id = static_cast<panels::ControlId>(i);
        ComboBox* combo = panel.Combo(id);
        if (!combo) continue;
        combo->Click = [combo, s] { ClickInputComboBox(*combo, *s); };
        if (id == panels::ControlId::CardNo_ComboBox) {
            combo->Change = [combo, s] { CardNo_ComboBox_Change(*combo, *s); };
        } else {
            combo->Change = [combo, s] { ControlKeyBoardInput(*combo, *s); };
        }
    }
}
