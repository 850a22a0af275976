#include "command_table/cell_editor.h"

#include <QWidget>
#include <algorithm>

#include "command_table/cell_choices.h"
#include "encoding/command_catalogue.h"
#include "platform/combo_box.h"
#include "platform/flex_grid/flex_grid.h"
#include "platform/message_service.h"
#include "platform/twips.h"

namespace {

// The current cell's rectangle in the grid's own coordinates (the viewport
// sits inside the frame, below the fixed header row).
QRect CurrentCellInGrid(const FlexGrid& grid) {
    const QRect inViewport = grid.visualRect(grid.model()->index(grid.row(), grid.col()));
    return inViewport.translated(grid.viewport()->geometry().topLeft());
}

QString CurrentCellText(const FlexGrid& grid) {
    return grid.textMatrix(grid.row(), grid.col());
}

// Only the size of the grid's font goes over, not its face.
void TakeFontSize(ComboBox& combo, const FlexGrid& grid) {
    QFont font = combo.font();
    const QFont& gridFont = grid.font();
    if (gridFont.pointSizeF() > 0)
        font.setPointSizeF(gridFont.pointSizeF());
    else
        font.setPixelSize(gridFont.pixelSize());
    combo.setFont(font);
}

// A parameter column is narrower than the values and names it holds with the
// drop-down button beside them ("2000000", "bVAR100"): the parameter editors
// are at least as wide as the panel's parameter combos, which offer the same
// lists, from the cell's left edge on; they never reach past the grid's
// right edge further than the cell itself does.
constexpr int kParameterEditorMinTwips = 1100;

int ParameterEditorWidth(const OverlayGeometry& place, const QRect& gridInParent) {
    const int toGridEdge = gridInParent.left() + gridInParent.width() - place.left;
    return std::max(place.width, std::min(TwipsToPixels(kParameterEditorMinTwips), toGridEdge));
}

void SetWidth(ComboBox& combo, int width) {
    combo.resize(width, combo.height());
}

// The sheet and its scroll bar go away while no command is being edited.
void HidePanel(const CellEditorPeers& peers) {
    peers.InnerPicture.hide();
    if (peers.ScrollBarProperty) peers.ScrollBarProperty(false);
}

void FillItems(ComboBox& combo, const QStringList& items) {
    for (int i = 0; i < items.size(); ++i) combo.setItem(i, items[i]);
}

// Takes up the cell's text as the answer says, then shows and focuses.
void Preselect(ComboBox& combo, const CellChoices& choices) {
    switch (choices.action) {
        case CellPreselectAction::ChooseItem:
            combo.setListIndex(choices.index);
            break;
        case CellPreselectAction::ShowText:
            combo.setText(choices.text);
            break;
        case CellPreselectAction::LeaveEmpty:
            break;
    }
    combo.show();
    combo.raise();
    combo.setFocus();
}

}  // namespace

OverlayGeometry CellOverlayGeometry(const QRect& cellInGrid, const QRect& gridInParent) {
    int width = cellInGrid.width();
    if (gridInParent.width() < cellInGrid.left() + cellInGrid.width())
        width = gridInParent.width() - cellInGrid.left();
    return {gridInParent.left() + cellInGrid.left(), gridInParent.top() + cellInGrid.top(),
            std::max(width, 1)};
}

void FillCommandNameList(ComboBox& Column1_FlexGrid) {
    const QStringList names = CommandNameList();
    for (const QString& name : names) Column1_FlexGrid.setItem(Column1_FlexGrid.count(), name);
}

void FillCellAxisList(ComboBox& combo) {
    FillItems(combo, AxisSetChoiceList());
}

void FillCellChoices(const CellEditorPeers& peers, const QString& name, int column) {
    CommandTable& table = peers.table;
    if (name.isEmpty()) {
        HidePanel(peers);
        return;
    }
    if (!IsCommandName(name)) {
        MsgBox(QStringLiteral("Wrong CommandName"), MsgButtons::Ok, MsgIcon::None);
        table.ClearRowFromColumn(1);
        return;
    }
    const CellChoices choices = CellChoicesFor(name, column, CurrentCellText(*table.MSFlexGrid1));
    ComboBox* combo = nullptr;
    switch (choices.overlay) {
        case CellOverlay::Closed:
            combo = table.rComboBox_FlexGrid;
            break;
        case CellOverlay::Editable:
            combo = table.writeComboBox_FlexGrid;
            break;
        default:
            return;  // no choices in this column
    }
    FillItems(*combo, choices.items);
    Preselect(*combo, choices);
}

void ShowCellEditor(const CellEditorPeers& peers) {
    CommandTable& table = peers.table;
    FlexGrid& grid = *table.MSFlexGrid1;
    const OverlayGeometry place = CellOverlayGeometry(CurrentCellInGrid(grid), grid.geometry());

    if (table.ColumnPosition() == 1) {
        ComboBox& combo = *table.Column1_FlexGrid;
        TakeFontSize(combo, grid);
        SetWidth(combo, place.width);
        combo.move(place.left, place.top);
        combo.clearList();
        FillCommandNameList(combo);
        const QString text = CurrentCellText(grid);
        if (text.isEmpty()) {
            combo.setListIndex(0);
            HidePanel(peers);
        } else {
            combo.setText(text);
        }
        combo.show();
        combo.raise();
        combo.setFocus();
    }

    // The column is read again: a handler run above may have moved it.
    if (table.ColumnPosition() > 1) {
        ComboBox& closed = *table.rComboBox_FlexGrid;
        ComboBox& editable = *table.writeComboBox_FlexGrid;
        TakeFontSize(closed, grid);
        TakeFontSize(editable, grid);
        const int width = ParameterEditorWidth(place, grid.geometry());
        SetWidth(closed, width);
        SetWidth(editable, width);
        closed.move(place.left, place.top);
        editable.move(place.left, place.top);
        closed.clearList();
        editable.clearList();
        FillCellChoices(peers, grid.textMatrix(table.RowPosition(), 1), grid.col());
    }
}
