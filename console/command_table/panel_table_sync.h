// The parameter panel and the command table's active row show the same
// command; this module keeps them in step (module InputWindowUpdate) and
// turns the shown panel into a table row ("Add To Batch").
//
// Thirty-one panel combos are bound to table columns: the card combo to
// column 2, every combo of parameter slot N (cbo_N_Read, cbo_N_Write and the
// sub-frame twins) to column N + 2. Each has a counterpart among the cell
// editor's combos: rComboBox_FlexGrid for the card and the choice combos
// (names with Read), writeComboBox_FlexGrid for the value combos (Write).
// The binding is one table (kComboBindings, in table order); the whole-row
// copies visit it in row order (kRowOrder), which differs only in columns
// 4 and 5, where the plain slot combos come before their sub-frame twins.
//
// Four directions:
//   CopyGridComboToPanel    cell-editor combo -> the panel combos of its column
//   WritePanelComboToTable  one panel combo   -> its cell of the active row
//   LoadTableRowIntoPanel   the active row    -> the shown panel combos
//   WritePanelToTableRow    the shown panel   -> the active row
// None shows a message or sends anything. Setting a combo's text raises its
// Change at once, so the copies into the panel re-enter the combo handlers
// (key_filters.h); while PanelReadyFlag is clear those write nothing back.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>

#include "panels/panel_table.h"

class CommandTable;
class ComboBox;
class ParameterPanel;

// What the panel/table operations, the key filters and the combo handlers
// read and write; all owned by the main window.
struct PanelTableSync {
    CommandTable& table;  // MSFlexGrid1, HighlightedRow and the cell editor's combos
    ParameterPanel& panel;
    const int16_t& RowPosition;
    const int16_t& ColumnPosition;
    const QString& TreeString;
    const bool& UpdateFlexGrid;
    const bool& PanelReadyFlag;
    bool& PanelBoundToRow;
    bool& ClickFlexFlag;
    bool& intBackSpace;
    const bool& ShowInput;
    // Lays out the active row for a command name entered in column 1.
    std::function<void(const QString& name)> InitialiseCommandRow;
};

// ---- The binding ------------------------------------------------------------

enum class BoundKind : uint8_t { CardNumber, Choice, Value };
// The cell-editor combo that edits the same column.
enum class CellEditorCombo : uint8_t { rComboBox_FlexGrid, writeComboBox_FlexGrid };

struct ComboBinding {
    panels::ControlId combo;
    int column;
    BoundKind kind;
    CellEditorCombo counterpart;
};

inline constexpr int kBoundComboCount = 31;

namespace binding_detail {
using enum panels::ControlId;
constexpr ComboBinding Card{CardNo_ComboBox, 2, BoundKind::CardNumber,
                            CellEditorCombo::rComboBox_FlexGrid};
constexpr ComboBinding Choice(panels::ControlId id, int slot) {
    return {id, slot + 2, BoundKind::Choice, CellEditorCombo::rComboBox_FlexGrid};
}
constexpr ComboBinding Value(panels::ControlId id, int slot) {
    return {id, slot + 2, BoundKind::Value, CellEditorCombo::writeComboBox_FlexGrid};
}
}  // namespace binding_detail

// Table order: column by column, and within columns 3 to 6 as the panel's
// slot rows and their sub-frame twins are listed.
inline constexpr std::array<ComboBinding, kBoundComboCount> kComboBindings = [] {
    using namespace binding_detail;
    return std::array<ComboBinding, kBoundComboCount>{
        Card,
        Choice(cbo_1_Read, 1),
        Value(cbo_1_Write, 1),
        Value(cbo_1_Write_Frame2, 1),
        Choice(cbo_2_Read, 2),
        Choice(cbo_2_Read_Frame1, 2),
        Value(cbo_2_Write, 2),
        Value(cbo_2_Write_Frame2, 2),
        Choice(cbo_3_Read, 3),
        Choice(cbo_3_Read_Frame1, 3),
        Value(cbo_3_Write, 3),
        Value(cbo_3_Write_Frame3, 3),
        Choice(cbo_4_Read, 4),
        Value(cbo_4_Write, 4),
        Value(cbo_4_Write_Frame3, 4),
        Choice(cbo_5_Read, 5),
        Value(cbo_5_Write, 5),
        Choice(cbo_6_Read, 6),
        Value(cbo_6_Write, 6),
        Choice(cbo_7_Read, 7),
        Value(cbo_7_Write, 7),
        Choice(cbo_8_Read, 8),
        Value(cbo_8_Write, 8),
        Choice(cbo_9_Read, 9),
        Value(cbo_9_Write, 9),
        Choice(cbo_10_Read, 10),
        Value(cbo_10_Write, 10),
        Choice(cbo_11_Read, 11),
        Value(cbo_11_Write, 11),
        Choice(cbo_12_Read, 12),
        Value(cbo_12_Write, 12),
    };
}();

// Row order, as indexes into kComboBindings: in columns 4 and 5 the plain
// slot combos come before the sub-frame twins.
inline constexpr std::array<uint8_t, kBoundComboCount> kRowOrder = {
    0,  1,  2,  3,  4,  6,  5,  7,  8,  10, 9,  11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
};

// The binding of the panel combo of that name (exact, case-sensitive), or
// nullptr.
const ComboBinding* FindBinding(QStringView comboName);

// The table column a panel combo of that name is bound to (2 to 14); 0 for
// any other name.
int BoundColumn(QStringView comboName);

// The panel combo and the cell-editor combo a binding names.
ComboBox& BoundCombo(const ParameterPanel& panel, const ComboBinding& binding);
ComboBox* CounterpartCombo(const CommandTable& table, const ComboBinding& binding);

// ---- The four directions ------------------------------------------------------

// The text of a cell-editor combo the operator used on column Column of a
// row holding CommandName goes into the panel combos of that column whose
// counterpart is that editor, shown or hidden, in table order; the other
// editor's combos are left alone. Nothing for an empty command name or a
// column outside 2 to 14. Column 3 then clears ClickFlexFlag.
void CopyGridComboToPanel(const QString& CommandName, int Column, const ComboBox& usedEditor,
                          const PanelTableSync& sync);

// Writes the combo's text, also an empty one, into cell (RowPosition, its
// column), growing the table to that column first when it is narrower; and
// into its cell-editor counterpart when that is shown on the same column. A
// combo outside the binding writes nothing.
void WritePanelComboToTable(ComboBox& Combo, const PanelTableSync& sync);

// Every shown bound combo, in row order, takes the text of its cell of row
// RowPosition (an empty cell too), when the table has that column; the
// others keep their texts. The caller keeps PanelReadyFlag clear meanwhile.
void LoadTableRowIntoPanel(const PanelTableSync& sync);

// Every shown bound combo, in row order, writes its text (an empty one too)
// into its cell of row RowPosition, the table first widened to that column.
void WritePanelToTableRow(const PanelTableSync& sync);

// "Add To Batch": the cell editors put away; row HighlightedRow blanked from
// column 1 and given TreeString; the panel bound to the row; the shown panel
// written into the row; two empty rows kept after the last named row, the
// first of them made the active row; the rows numbered.
void cmdAddToList_Click(const PanelTableSync& sync);

// ---- Panel combo edits into the row -------------------------------------------

// Writes the combo's text into its cell (WritePanelComboToTable) when
// UpdateFlexGrid, PanelReadyFlag and PanelBoundToRow are set and column 1 of
// row HighlightedRow is TreeString exactly; otherwise nothing.
void ClickInputComboBox(ComboBox& InputComboBox, const PanelTableSync& sync);

// Change handling of the card combo: written into column 2 of the active row
// while UpdateFlexGrid and PanelReadyFlag are set, bound to the row or not.
void CardNo_ComboBox_Change(ComboBox& CardNo_ComboBox, const PanelTableSync& sync);
