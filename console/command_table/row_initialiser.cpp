/*
 * Lays out the active row for an entered name: a catalogue command gets its row default, a wider
 * table, its panel and the blank rows at the end, while any other name only blanks the row from
 * the card column.
 */
#include "command_table/row_initialiser.h"

#include "command_table/command_table.h"
#include "command_table/row_defaults.h"
#include "platform/latin1_text.h"

namespace {}  // namespace

void InitialiseCommandRow(const QString& name, const RowInitialiserPeers& peers) {
    CommandTable& table = peers.table;
    const RowDefault* row = FindRowDefault(QStringView(name));
    if (row == nullptr) {
        table.ClearRowFromColumn(kCardColumn);
        return;
    }

    table.ClearRowFromColumn(row->columns);
    table.CreateNewColumn(row->columns);

    FlexGrid& grid = *table.MSFlexGrid1;
    // Example: SET_V has N = 5, so columns 2 to 4 get "1", "XYZU" and "8000".
    for (int c = kCardColumn; c < row->columns; ++c) {
        const int active = peers.RowPosition;
        if (table.IsDataRow(active)) grid.setTextMatrix(active, c, Latin1(row->text(c)));
    }

    peers.PanelReadyFlag = false;
    if (peers.ShowCommandPanel) peers.ShowCommandPanel(name, true);
    peers.PanelReadyFlag = true;

    table.KeepBlankRowsAtEnd();
}
