/*
 * Builds and lays out the command table's grid, its three hidden overlay combos and the row
 * button, and keeps the grid tidy as rows are edited: trailing empty columns are dropped, two
 * empty rows are kept at the end, and the active row is painted green. The active cell is read
 * through the references rowPosition_ and columnPosition_, so every method sees the caller's
 * current values, and ColourNextInputLine and LayOutReplacedCells write them back. HighlightedRow
 * and HighlightedColCount record the last paint so that HighlightActiveRow can skip a repaint.
 * DeleteTableContent relies on LayOutReplacedCells because clearCells also wipes the headers and
 * the row numbers.
 */
#include "command_table/command_table.h"

#include <algorithm>

#include "command_table/row_defaults.h"
#include "encoding/command_catalogue.h"
#include "platform/twips.h"
#include "platform/wheel_focus.h"

namespace {

// Widths of the columns, in twips.
constexpr int kNumberColumnWidth = 300;
constexpr int kNameColumnWidth = 2000;
constexpr int kCardColumnWidth = 700;
constexpr int kParameterColumnWidth = 800;

}  // namespace

bool IsCommandName(QStringView name) {
    return FindCommand(name) != nullptr;
}

CommandTable::CommandTable(QWidget* page, int16_t& RowPosition, int16_t& ColumnPosition)
    : rowPosition_(RowPosition), columnPosition_(ColumnPosition) {
    // The grid starts at the design size of 30 rows by 3 columns.
    MSFlexGrid1 = new FlexGrid(kDesignRows, kDesignCols, 1, 1, page);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));

    // The cell editors take the wheel only while focused, as the panel's
    // combos do.
    const auto overlay = [page](const char* name) {
        auto* combo = new ComboBox(page);
        combo->setObjectName(QString::fromLatin1(name));
        TakeWheelOnlyWithFocus(*combo);
        combo->hide();
        return combo;
    };
    Column1_FlexGrid = overlay("Column1_FlexGrid");
    rComboBox_FlexGrid = overlay("rComboBox_FlexGrid");
    writeComboBox_FlexGrid = overlay("writeComboBox_FlexGrid");

    cmdFixedRow = new QPushButton(page);
    cmdFixedRow->setObjectName(QStringLiteral("cmdFixedRow"));
    cmdFixedRow->hide();
}

bool CommandTable::IsDataRow(int r) const {
    // Row 0 is the header row, so data rows start at 1, and rows() bounds them from above.
    return r >= 1 && r < MSFlexGrid1->rows();
}

bool CommandTable::IsNamedRow(int r) const {
    return !MSFlexGrid1->textMatrix(r, 1).isEmpty();
}

void CommandTable::RowIndexNumberDisplay() {
    for (int r = 1; r < MSFlexGrid1->rows(); ++r) {
        MSFlexGrid1->setCellAlignment(r, 0, Qt::AlignCenter);
        MSFlexGrid1->setTextMatrix(r, 0, QString::number(r));
    }
}

void CommandTable::HideCellEditors() {
    Column1_FlexGrid->hide();
    rComboBox_FlexGrid->hide();
    writeComboBox_FlexGrid->hide();
}

void CommandTable::LayOutFixedColumns() {
    MSFlexGrid1->setColWidthTwips(0, kNumberColumnWidth);
    MSFlexGrid1->setRowHeightMinTwips(PixelsToTwips(rowHeight_));
    MSFlexGrid1->setColWidthTwips(1, kNameColumnWidth);
    MSFlexGrid1->setTextMatrix(0, 1, QStringLiteral("Function Name"));
    MSFlexGrid1->setColWidthTwips(2, kCardColumnWidth);
    MSFlexGrid1->setTextMatrix(0, 2, QStringLiteral("Card No"));
    MSFlexGrid1->setColAlignment(2, Qt::AlignCenter);
}

void CommandTable::LayOut(QSize pageSize, int rowHeight) {
    rowHeight_ = rowHeight;
    // The grid is 16 rows high, so a rowHeight of 20 gives 320 pixels, and the width leaves 5
    // pixels free on each side.
    MSFlexGrid1->setGeometry(5, 5, pageSize.width() - 10, 16 * rowHeight);
    HideCellEditors();
    // Recording row 1 as painted makes sure the first HighlightActiveRow repaints, since row 1
    // always repaints.
    HighlightedRow = 1;
    HighlightedColCount = 2;
    RowIndexNumberDisplay();
    cmdFixedRow->hide();
    LayOutFixedColumns();
    MSFlexGrid1->setRowCol(2, 2);
}

void CommandTable::BlankRow(int r, int fromColumn) {
    if (!IsDataRow(r)) return;
    // Starting at column 1 or later keeps the row number, so a fromColumn of 0 still blanks only
    // columns 1 onward.
    for (int c = std::max(fromColumn, 1); c < MSFlexGrid1->cols(); ++c)
        MSFlexGrid1->setTextMatrix(r, c, QString());
}

void CommandTable::ClearRowFromColumn(int fromColumn) {
    FlexGrid& grid = *MSFlexGrid1;
    // The blank is skipped when fromColumn lies past the last column or the grid has only 2
    // columns.
    if (grid.cols() > fromColumn && grid.cols() > 2) BlankRow(rowPosition_, fromColumn);

    // Drop the trailing columns that no data row uses.
    for (int c = grid.cols() - 1; c >= kFirstParameterColumn; --c) {
        bool used = false;
        for (int r = 1; r < grid.rows() && !used; ++r) used = !grid.textMatrix(r, c).isEmpty();
        if (used) break;
        grid.setCols(c);
    }
}

void CommandTable::KeepBlankRowsAtEnd() {
    FlexGrid& grid = *MSFlexGrid1;
    // After a named last row, two empty rows are added, and the next test then sees an empty last
    // row and adds nothing.
    if (IsNamedRow(grid.rows() - 1)) grid.setRows(grid.rows() + 2);
    // A named second-last row followed by an empty last row gets one more row, which leaves two
    // empty rows after it.
    if (IsNamedRow(grid.rows() - 2) && !IsNamedRow(grid.rows() - 1)) grid.setRows(grid.rows() + 1);
    Column1BackgroundColour();
    RowIndexNumberDisplay();
}

void CommandTable::PaintRow(int r, const QColor& color) {
    if (!IsDataRow(r)) return;
    MSFlexGrid1->setRowBackColor(r, 1, color);
}

void CommandTable::HighlightActiveRow() {
    FlexGrid& grid = *MSFlexGrid1;
    const int cols = grid.cols();
    const int active = rowPosition_;
    // Row 1 always repaints, so a fresh layout or a cleared table still gets its green row.
    if (cols > HighlightedColCount || HighlightedRow != active || HighlightedRow == 1) {
        PaintRow(HighlightedRow, PlainRowColor());
        PaintRow(active, ActiveRowColor());
        if (IsDataRow(active))
            grid.setRowCol(active, std::clamp<int>(columnPosition_, 0, cols - 1));
        HighlightedColCount = cols;
    }
    HighlightedRow = active;
    // Capping the count at the current width means a later widening is noticed even after columns
    // were dropped.
    HighlightedColCount = std::min(HighlightedColCount, cols);
}

void CommandTable::CreateNewColumn(int32_t columnNumber) {
    FlexGrid& grid = *MSFlexGrid1;
    // A grid that already has columnNumber columns or more is left as it is, headers included.
    if (grid.cols() >= columnNumber) return;
    grid.setCols(columnNumber);
    for (int c = kFirstParameterColumn; c < grid.cols(); ++c) {
        grid.setColWidthTwips(c, kParameterColumnWidth);
        grid.setColAlignment(c, Qt::AlignCenter);
        // Headers count from column 3, so column 3 is headed "Var1" and column 5 "Var3".
        grid.setTextMatrix(0, c, QStringLiteral("Var%1").arg(c - 2));
    }
}

void CommandTable::Column1BackgroundColour() {
    FlexGrid& grid = *MSFlexGrid1;
    for (int r = 1; r < grid.rows(); ++r) {
        if (grid.cellBackColor(r, 0) != FlexGrid::FixedColor())
            grid.setCellBackColor(r, 0, FlexGrid::FixedColor());
    }
    // Setting the colour moves nothing, so this restores the active cell as the current cell.
    grid.setRowCol(rowPosition_, columnPosition_);
}

void CommandTable::ColourNextInputLine() {
    FlexGrid& grid = *MSFlexGrid1;
    const int last = grid.rows() - 1;
    // When the last row is named, no empty row follows it, so the active cell stays where it is.
    if (IsNamedRow(last)) return;
    int next = 1;
    // The loop searches upward for the last named row. With rows 1 to 4 named it picks row 5; with
    // no row named it picks row 1.
    for (int i = last; i >= 1; --i) {
        if (IsNamedRow(i)) {
            next = i + 1;
            break;
        }
    }
    rowPosition_ = static_cast<int16_t>(next);
    columnPosition_ = 1;
    grid.setRowCol(next, 1);
    HighlightActiveRow();
}

void CommandTable::DeleteTableContent() {
    if (RunInProgress) return;
    HideCellEditors();
    MSFlexGrid1->clearCells();
    // clearCells also empties the headers and the row numbers, so the layout is rebuilt here.
    LayOutReplacedCells();
}

void CommandTable::LayOutReplacedCells() {
    FlexGrid& grid = *MSFlexGrid1;
    RowIndexNumberDisplay();
    LayOutFixedColumns();
    for (int c = kFirstParameterColumn; c < grid.cols(); ++c) {
        grid.setColWidthTwips(c, kParameterColumnWidth);
        grid.setColAlignment(c, Qt::AlignCenter);
    }
    RowIndexNumberDisplay();
    // A HighlightedRow of 2 differs from the active row 1, which forces a repaint: row 2 turns
    // white and row 1 green.
    HighlightedRow = 2;
    rowPosition_ = 1;
    columnPosition_ = 2;
    HighlightActiveRow();
}
