// The row initialiser (module MSFlexGrid_Initial): lays out the active row of
// the command table when a command name has been entered in its column 1.
//
// The cell editor writes the entered name into column 1 of row RowPosition,
// calls InitialiseCommandRow with the name and then HighlightActiveRow.
// For a command of the catalogue (exact, case-sensitive compare, no
// trimming) the row takes the command's row default (row_defaults.h):
//   1. ClearRowFromColumn(N): the row's cells from column N on are emptied
//      and the trailing columns no row uses any more are dropped;
//   2. CreateNewColumn(N): the table is at least N columns wide;
//   3. the defaults go into columns 2 to N-1 of row RowPosition, in column
//      order, the row read afresh before each cell;
//   4. the command's panel is shown bound to the row, with PanelReadyFlag
//      clear meanwhile: the panel shows its own presets and building it
//      writes nothing into the table, so the row keeps its defaults;
//   5. KeepBlankRowsAtEnd: two empty rows follow the last named row.
// Any other name (the empty text, "set_v", "SET_V ", and CONTINUE_INTP_ARRAY
// and GET_FREE_BUFFER, which have no row of their own) blanks the row from
// column 2 on through ClearRowFromColumn(2) and does nothing else: column 1
// keeps the text, no row is added and the panel stays as it is.
//
// Nothing is reported and no state is kept between calls. Cells are written
// only into data rows: an active row outside them (the header row, or a row
// past the end) gets no texts.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class CommandTable;

// What the row initialiser reads and writes.
struct RowInitialiserPeers {
    // MSFlexGrid1 and its column and blank-row helpers.
    CommandTable& table;
    // The active row, read before each use.
    const int16_t& RowPosition;
    // Cleared while the panel is built.
    bool& PanelReadyFlag;
    // Shows the panel of a key; fromRow true binds it to the active row.
    std::function<void(const QString& key, bool fromRow)> ShowCommandPanel;
};

void InitialiseCommandRow(const QString& name, const RowInitialiserPeers& peers);
