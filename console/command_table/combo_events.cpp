/*
 * Connects the command table's three overlay combos and the parameter panel's combos to their
 * event routines. WireCellEditorEvents gives the name combo and the two cell editors handlers that
 * write the operator's pick into the active cell. WirePanelComboEvents does the same for each
 * panel combo listed in kComboBindings. Every handler captures a pointer to the passed
 * PanelTableSync, so that object must outlive the wiring; the Unwire functions clear those
 * handlers again.
 */
#include "command_table/combo_events.h"

#include "command_table/command_table.h"
#include "command_table/key_filters.h"
#include "panels/parameter_panel.h"
#include "platform/combo_box.h"

namespace {

constexpr int kCommandNameColumn = 1;

// The editor's text into the active cell, for a parameter column.
void WriteActiveCell(const ComboBox& combo, const PanelTableSync& sync) {
    // Column 1 and below are left alone here: only the name combo's handlers write the
    // command-name cell.
    if (sync.ColumnPosition > kCommandNameColumn)
        sync.table.MSFlexGrid1->setTextMatrix(sync.RowPosition, sync.ColumnPosition, combo.text());
}

// One routine per event kind of the panel's parameter combos.
void ParameterCombo_Change(ComboBox& combo, const PanelTableSync& sync) {
    ControlKeyBoardInput(combo, sync);
    // Only cbo_Write[1] goes on to switch the machine-data fields, after the usual input handling.
    if (&combo == sync.panel.cbo_Write[1]) cbo_1_Write_SwitchFields(sync);
}

void ParameterCombo_Click(ComboBox& combo, const PanelTableSync& sync) {
    ClickInputComboBox(combo, sync);
    if (&combo == sync.panel.cbo_Write[1]) cbo_1_Write_SwitchFields(sync);
}

// Value combos take character input; every other bound kind goes through the key filter.
void ParameterCombo_KeyPress(int& KeyAscii, ComboBox& combo, BoundKind kind,
                             const PanelTableSync& sync) {
    if (kind == BoundKind::Value) {
        CharInput(KeyAscii, combo, sync);
    } else {
        FilterKeyInput(KeyAscii, combo, sync);
    }
}

}  // namespace

// Keyboard handling runs first; the text reaches column 1 only while the name column is active.
void Column1_FlexGrid_Change(ComboBox& combo, const PanelTableSync& sync) {
    Column1_FlexGrid_KeyBoardInput(combo);
    if (sync.ColumnPosition == kCommandNameColumn)
        sync.table.MSFlexGrid1->setTextMatrix(sync.RowPosition, kCommandNameColumn, combo.text());
}

// Outside column 1 a click does nothing. Otherwise it writes the name, lets InitialiseCommandRow
// set up the row when one is given, and then highlights the row.
void Column1_FlexGrid_Click(ComboBox& combo, const PanelTableSync& sync) {
    if (sync.ColumnPosition != kCommandNameColumn) return;
    const QString name = combo.text();
    sync.table.MSFlexGrid1->setTextMatrix(sync.RowPosition, kCommandNameColumn, name);
    if (sync.InitialiseCommandRow) sync.InitialiseCommandRow(name);
    sync.table.HighlightActiveRow();
}

void CellEditor_Change(ComboBox& combo, const PanelTableSync& sync) {
    ControlKeyBoardInput(combo, sync);
    WriteActiveCell(combo, sync);
}

// Shared by Click and KeyUp. It writes the cell first, then, only when ShowInput is set, copies
// the editor's value to the panel for the command named in the row's column 1.
void CellEditor_GridToPanel(ComboBox& combo, const PanelTableSync& sync) {
    WriteActiveCell(combo, sync);
    if (sync.ShowInput) {
        const QString name =
            sync.table.MSFlexGrid1->textMatrix(sync.RowPosition, kCommandNameColumn);
        CopyGridComboToPanel(name, sync.ColumnPosition, combo, sync);
    }
}

void cbo_1_Write_SwitchFields(const PanelTableSync& sync) {
    if (IsMachineDataPanel(sync.TreeString))
        SwitchMachineDataFields(sync.panel.cbo_Write[1]->text(), sync);
}

void WireCellEditorEvents(const PanelTableSync& sync) {
    const PanelTableSync* s = &sync;
    CommandTable& table = sync.table;

    ComboBox* names = table.Column1_FlexGrid;
    names->Change = [names, s] { Column1_FlexGrid_Change(*names, *s); };
    names->Click = [names, s] { Column1_FlexGrid_Click(*names, *s); };
    names->KeyPress = [names, s](int& KeyAscii) { Column1_FlexGridKeyInput(KeyAscii, *names, *s); };

    // Both editors share change, click, key-up and drop-down handling; only their KeyPress filters
    // differ below.
    for (ComboBox* editor : {table.rComboBox_FlexGrid, table.writeComboBox_FlexGrid}) {
        editor->Change = [editor, s] { CellEditor_Change(*editor, *s); };
        editor->Click = [editor, s] { CellEditor_GridToPanel(*editor, *s); };
        editor->KeyUp = [editor, s](int&, int) { CellEditor_GridToPanel(*editor, *s); };
        editor->DropDown = [editor] { DropDownWith(*editor); };
    }
    ComboBox* choices = table.rComboBox_FlexGrid;
    choices->KeyPress = [choices, s](int& KeyAscii) { FilterKeyInput(KeyAscii, *choices, *s); };
    ComboBox* values = table.writeComboBox_FlexGrid;
    values->KeyPress = [values, s](int& KeyAscii) { CharInput(KeyAscii, *values, *s); };
}

void WirePanelComboEvents(const PanelTableSync& sync) {
    const PanelTableSync* s = &sync;
    for (const ComboBinding& b : kComboBindings) {
        ComboBox* combo = &BoundCombo(sync.panel, b);
        combo->Click = [combo, s] { ParameterCombo_Click(*combo, *s); };
        // The card-number combo gets its own Change routine and no KeyPress handler from this
        // loop.
        if (b.kind == BoundKind::CardNumber) {
            combo->Change = [combo, s] { CardNo_ComboBox_Change(*combo, *s); };
            continue;
        }
        combo->Change = [combo, s] { ParameterCombo_Change(*combo, *s); };
        // The binding's kind is captured by value, so each handler keeps the kind of its own
        // combo.
        combo->KeyPress = [combo, s, kind = b.kind](int& KeyAscii) {
            ParameterCombo_KeyPress(KeyAscii, *combo, kind, *s);
        };
    }
}

void UnwireCellEditorEvents(CommandTable& table) {
    // All three overlay combos lose every handler, including those set by WireCellEditorEvents.
    for (ComboBox* editor :
         {table.Column1_FlexGrid, table.rComboBox_FlexGrid, table.writeComboBox_FlexGrid})
        editor->clearHandlers();
}

void UnwirePanelComboEvents(const ParameterPanel& panel) {
    for (const ComboBinding& b : kComboBindings) BoundCombo(panel, b).clearHandlers();
}
