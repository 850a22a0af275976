// The cell editor of the command table: a combo box laid over the active
// cell and filled with what that cell may hold.
//
// Column 1 (the command name) gets Column1_FlexGrid with the empty text and
// the 124 command names; column 2 and the parameter columns get one of the
// two parameter combos, rComboBox_FlexGrid (a closed list) or
// writeComboBox_FlexGrid (an editable list), filled with the choices that the
// row's command offers in that column (cell_choices.h). The combos' own
// handlers write the operator's pick back into the cell; nothing here writes
// a cell, apart from blanking a row whose name is no command name.
//
// The callers (the table's click handler, the row button) hide the three
// combos and set RowPosition and ColumnPosition before ShowCellEditor runs.
// Every call clears and refills the combos it lays out: nothing is kept
// between calls.
#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "command_table/command_table.h"

class ComboBox;
class QWidget;

// What the cell editor works on.
struct CellEditorPeers {
    // The grid, the three overlay combos, the active cell (RowPosition,
    // ColumnPosition) and ClearRowFromColumn.
    CommandTable& table;
    // The parameter panel's sheet, hidden for a row without a command.
    QWidget& InnerPicture;
    // Switches the panel's scroll bar; the cell editor passes false only.
    std::function<void(bool bDisplay)> ScrollBarProperty;
};

// Where an overlay combo goes: the cell's place and width within the grid,
// moved by the grid's place in its parent. A cell reaching past the grid's
// right edge is cut at that edge; a cell wholly outside the grid's view
// still gets a width of 1, never less.
struct OverlayGeometry {
    int left = 0;
    int top = 0;
    int width = 1;
};
OverlayGeometry CellOverlayGeometry(const QRect& cellInGrid, const QRect& gridInParent);

// Lays the editor of the active cell: ColumnPosition 1 the command-name
// combo, above 1 the parameter combo of the row's command and the grid's
// current column, below 1 nothing. The parameter combos are at least 1100
// twips wide (the width of the panel's parameter combos) where the grid
// leaves room for that right of the cell's left edge.
void ShowCellEditor(const CellEditorPeers& peers);

// Appends the empty text and the 124 command names, in the order of the
// command-name list.
void FillCommandNameList(ComboBox& Column1_FlexGrid);

// The parameter combo of a row named name, in column: the empty name hides
// the panel's sheet and scroll bar; a text that is no command name is
// reported ("Wrong CommandName") and its row blanked from column 1; a command
// fills, preselects, shows and focuses the one combo of that column, or
// nothing for a column without choices. The combos must be empty.
void FillCellChoices(const CellEditorPeers& peers, const QString& name, int column);

// Writes the 15 axis sets at 0 to 14 and "bVAR0" to "bVAR127" at 15 to 142.
// Neither clears the combo nor chooses an item.
void FillCellAxisList(ComboBox& combo);
