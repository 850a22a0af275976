#include "command_table/row_initialiser.h"

#include "command_table/command_table.h"
#include "command_table/row_defaults.h"

namespace {

QString CellText(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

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
    for (int c = kCardColumn; c < row->columns; ++c) {
        const int active = peers.RowPosition;
        if (table.IsDataRow(active)) grid.setTextMatrix(active, c, CellText(row->text(c)));
    }

    peers.PanelReadyFlag = false;
    if (peers.ShowCommandPanel) peers.ShowCommandPanel(name, true);
    peers.PanelReadyFlag = true;

    table.KeepBlankRowsAtEnd();
}
