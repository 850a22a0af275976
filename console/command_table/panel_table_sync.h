// The parameter panel's combos and the command table's active row: a value
// set in a bound panel combo is written into the row the panel shows.
//
// Thirty-one panel combos are bound to table columns: the card combo to
// column 2, every combo of parameter slot N (cbo_N_Read, cbo_N_Write and the
// sub-frame twins) to column N + 2. Each has a counterpart among the cell
// editor's combos: rComboBox_FlexGrid for the card and the choice combos
// (names with Read), writeComboBox_FlexGrid for the value combos (Write).
//
// The panel combos' events:
//   Click of every bound combo          ClickInputComboBox
//   Change of every slot combo          ControlKeyBoardInput
//   Change of the card combo            CardNo_ComboBox_Change
// ControlKeyBoardInput will also complete typed text and switch the
// machine-data fields (key filters); until then it only passes the combo on
// to ClickInputComboBox.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

class CommandTable;
class ComboBox;
class ParameterPanel;

// What the write-back reads and writes.
struct PanelTableSync {
    CommandTable& table;  // MSFlexGrid1, HighlightedRow and the cell editor's combos
    const int16_t& RowPosition;
    const int16_t& ColumnPosition;
    const QString& TreeString;
    const bool& UpdateFlexGrid;
    const bool& PanelReadyFlag;
    const bool& PanelBoundToRow;
};

// The table column a panel combo of that name is bound to (2 to 14); 0 for
// any other name.
int BoundColumn(QStringView comboName);

// Writes the combo's text into cell (RowPosition, its column) when
// UpdateFlexGrid, PanelReadyFlag and PanelBoundToRow are set and column 1 of
// row HighlightedRow is TreeString exactly; otherwise nothing.
void ClickInputComboBox(ComboBox& InputComboBox, const PanelTableSync& sync);

// Writes the combo's text, also an empty one, into cell (RowPosition, its
// column), and into its cell-editor counterpart when that is shown on the
// same column. A combo outside the binding, or a column the table does not
// have, writes nothing.
void WritePanelComboToTable(ComboBox& Combo, const PanelTableSync& sync);

// Change handling of a slot combo.
void ControlKeyBoardInput(ComboBox& IComboBox, const PanelTableSync& sync);

// Change handling of the card combo: written into column 2 of the active row
// while UpdateFlexGrid and PanelReadyFlag are set.
void CardNo_ComboBox_Change(ComboBox& CardNo_ComboBox, const PanelTableSync& sync);

// Connects the panel combos' Click and Change to the handlers above; sync
// must outlive the panel's use of them.
void WirePanelComboEvents(ParameterPanel& panel, const PanelTableSync& sync);
