/*
 * Copies texts between the parameter panel's combos and the command table through kComboBindings,
 * which pairs each panel combo with a table column and a cell-editor counterpart. Bindings are
 * found by the combo's object name. WritePanelComboToTable writes one combo, WritePanelToTableRow
 * writes every visible combo, and cmdAddToList_Click adds a whole row. LoadTableRowIntoPanel and
 * CopyGridComboToPanel copy in the other direction. Writes triggered by events are gated by the
 * sync flags.
 */
#include "command_table/panel_table_sync.h"

#include "command_table/command_table.h"
#include "command_table/row_defaults.h"
#include "panels/parameter_panel.h"
#include "platform/visibility.h"

namespace {

constexpr int kLastBoundColumn = kRowMaxColumns - 1;

QLatin1String NameOf(panels::ControlId id) {
    const std::string_view n = panels::ControlName(id);
    return QLatin1String(n.data(), static_cast<qsizetype>(n.size()));
}

}  // namespace

// This is a linear search that compares names case-sensitively; a combo without a binding gives
// null.
const ComboBinding* FindBinding(QStringView comboName) {
    for (const ComboBinding& b : kComboBindings) {
        if (comboName == NameOf(b.combo)) return &b;
    }
    return nullptr;
}

int BoundColumn(QStringView comboName) {
    const ComboBinding* b = FindBinding(comboName);
    return b ? b->column : 0;
}

ComboBox& BoundCombo(const ParameterPanel& panel, const ComboBinding& binding) {
    return *panel.Combo(binding.combo);
}

ComboBox* CounterpartCombo(const CommandTable& table, const ComboBinding& binding) {
    // Any counterpart other than rComboBox_FlexGrid maps to the value editor.
    return binding.counterpart == CellEditorCombo::rComboBox_FlexGrid
               ? table.rComboBox_FlexGrid
               : table.writeComboBox_FlexGrid;
}

void CopyGridComboToPanel(const QString& CommandName, int Column, const ComboBox& usedEditor,
                          const PanelTableSync& sync) {
    // An unnamed row copies nothing, and columns before the card column or past the last bound
    // column are ignored.
    if (CommandName.isEmpty()) return;
    if (Column < kCardColumn || Column > kLastBoundColumn) return;
    const QString text = usedEditor.text();
    for (const ComboBinding& b : kComboBindings) {
        // Every binding of this column whose counterpart is the editor used takes the text, so one
        // column can fill more than one panel combo.
        if (b.column != Column || CounterpartCombo(sync.table, b) != &usedEditor) continue;
        BoundCombo(sync.panel, b).setText(text);
    }
    // Clearing ClickFlexFlag makes MachineDataFieldSwitch take the address from cbo_Write[1]
    // again.
    if (Column == kFirstParameterColumn) sync.ClickFlexFlag = false;
}

void WritePanelComboToTable(ComboBox& Combo, const PanelTableSync& sync) {
    const ComboBinding* b = FindBinding(Combo.objectName());
    if (!b) return;
    FlexGrid& grid = *sync.table.MSFlexGrid1;
    // The row the panel shows may lack the column (an edited or opened
    // table): the table grows to it first.
    if (b->column >= grid.cols()) sync.table.CreateNewColumn(b->column + 1);
    const QString text = Combo.text();
    grid.setTextMatrix(sync.RowPosition, b->column, text);

    ComboBox* counterpart = CounterpartCombo(sync.table, *b);
    // An editor open over this same column gets the text too, so it stays in step with its cell.
    if (counterpart && OwnVisible(counterpart) && sync.ColumnPosition == b->column)
        counterpart->setText(text);
}

void LoadTableRowIntoPanel(const PanelTableSync& sync) {
    const FlexGrid& grid = *sync.table.MSFlexGrid1;
    for (uint8_t i : kRowOrder) {
        const ComboBinding& b = kComboBindings[i];
        ComboBox& combo = BoundCombo(sync.panel, b);
        // Hidden combos and columns the grid lacks are skipped, so their cells keep their texts.
        if (!OwnVisible(&combo) || grid.cols() <= b.column) continue;
        combo.setText(grid.textMatrix(sync.RowPosition, b.column));
    }
}

void WritePanelToTableRow(const PanelTableSync& sync) {
    FlexGrid& grid = *sync.table.MSFlexGrid1;
    for (uint8_t i : kRowOrder) {
        const ComboBinding& b = kComboBindings[i];
        const ComboBox& combo = BoundCombo(sync.panel, b);
        if (!OwnVisible(&combo)) continue;
        // CreateNewColumn leaves a grid that is already wide enough as it is, so this only grows
        // the grid when a column is missing.
        sync.table.CreateNewColumn(b.column + 1);
        grid.setTextMatrix(sync.RowPosition, b.column, combo.text());
    }
}

void cmdAddToList_Click(const PanelTableSync& sync) {
    CommandTable& table = sync.table;
    if (table.RunInProgress) return;  // the table being sent is not edited
    table.HideCellEditors();
    // The command goes into the highlighted row rather than into RowPosition: that row is blanked
    // from column 1, named by TreeString, and then filled.
    table.BlankRow(table.HighlightedRow, 1);
    table.MSFlexGrid1->setTextMatrix(table.HighlightedRow, 1, sync.TreeString);
    // The flag is set before the write so that later combo edits through ClickInputComboBox reach
    // the table.
    sync.PanelBoundToRow = true;
    WritePanelToTableRow(sync);
    table.KeepBlankRowsAtEnd();
    table.ColourNextInputLine();
    table.RowIndexNumberDisplay();
}

void ClickInputComboBox(ComboBox& InputComboBox, const PanelTableSync& sync) {
    if (!sync.UpdateFlexGrid || !sync.PanelReadyFlag || !sync.PanelBoundToRow) return;
    // Nothing is written unless the highlighted row is named by the panel's TreeString.
    if (sync.table.MSFlexGrid1->textMatrix(sync.table.HighlightedRow, 1) != sync.TreeString) return;
    WritePanelComboToTable(InputComboBox, sync);
}

void CardNo_ComboBox_Change(ComboBox& CardNo_ComboBox, const PanelTableSync& sync) {
    // Unlike ClickInputComboBox, this does not check PanelBoundToRow or the name of the
    // highlighted row.
    if (sync.UpdateFlexGrid && sync.PanelReadyFlag) WritePanelComboToTable(CardNo_ComboBox, sync);
}
