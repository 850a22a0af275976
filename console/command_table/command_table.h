// The command table: the grid MSFlexGrid1 with one device command per row
// (row 0 the headers, column 0 the row numbers, column 1 the command name,
// column 2 the card number, columns 3 to 14 the parameter texts), the three
// combo boxes laid over a cell while it is edited and the row button that
// follows the pointer, with the state that the table operations share.
//
// The active cell is the main window's RowPosition and ColumnPosition; the
// table holds references to them and reads them afresh at every use. The
// row painted as the active row (green across columns 1 to the last) is
// HighlightedRow; clearing, inserting and deleting rows act on it, and the
// batch run encodes it. Every other row stays white; column 0 keeps the
// button face of the fixed cells.
//
// A row whose column-1 text is empty is an empty row, any other row a named
// row. The helpers below touch only rows that exist.
#pragma once

#include <QPushButton>
#include <QSize>
#include <QStringView>
#include <cstdint>

#include "platform/combo_box.h"
#include "platform/flex_grid/flex_grid.h"

// True when name is exactly (case-sensitive, no trimming) one of the 124
// command names of the catalogue.
bool IsCommandName(QStringView name);

class CommandTable {
  public:
    // Rows and columns the grid is created with.
    static constexpr int kDesignRows = 30;
    static constexpr int kDesignCols = 3;
    // Colours of the active row and of the row painted before it.
    static QColor ActiveRowColor() { return QColor(0, 255, 0); }
    static QColor PlainRowColor() { return QColor(255, 255, 255); }

    // Creates the controls on page (the command table's page of its tab
    // container); the overlay combos and the row button start hidden.
    // RowPosition and ColumnPosition are the active cell, owned by the caller.
    CommandTable(QWidget* page, int16_t& RowPosition, int16_t& ColumnPosition);

    FlexGrid* MSFlexGrid1 = nullptr;
    ComboBox* Column1_FlexGrid = nullptr;
    ComboBox* rComboBox_FlexGrid = nullptr;
    ComboBox* writeComboBox_FlexGrid = nullptr;
    QPushButton* cmdFixedRow = nullptr;

    // The row last painted as the active row, and the column count then.
    int HighlightedRow = 1;
    int HighlightedColCount = 2;

    // A batch run is sending the table: the operator's edits (the row
    // operations, clicks that open a cell editor, "Delete Table Content",
    // opening a batch file) are refused until it ends.
    bool RunInProgress = false;

    // The active cell.
    int16_t& RowPosition() const { return rowPosition_; }
    int16_t& ColumnPosition() const { return columnPosition_; }

    // Whether r is a data row (1 to the row count - 1), and whether row r
    // (the header row included) has a non-empty text in column 1.
    bool IsDataRow(int r) const;
    bool IsNamedRow(int r) const;

    // Writes each row's number, centred, into column 0 of rows 1 to the last.
    void RowIndexNumberDisplay();

    // Hides the three combos laid over a cell.
    void HideCellEditors();

    // The layout at load: the grid on its page, 5 pixels in from the page's
    // edges and 16 rows of rowHeight pixels high, rows at least that high
    // (rowHeight is the height of the panel's card combo); the overlay combos
    // and the row button hidden; the row numbers; the header row ("Function
    // Name", "Card No") with its column widths; (2, 2) the current cell.
    // Row 1 counts as highlighted.
    void LayOut(QSize pageSize, int rowHeight);
    // The minimum row height given at load, in pixels.
    int MinimumRowHeight() const { return rowHeight_; }

    // Blanks row RowPosition from fromColumn to the last column (nothing when
    // the table is not wider than fromColumn, or has 2 columns or fewer; the
    // row number in column 0 is never blanked), then drops the trailing
    // columns that are empty in every data row, never below 3 columns.
    void ClearRowFromColumn(int fromColumn);

    // Adds rows until the last two rows are empty rows: 2 after a named last
    // row, 1 after a named second-last row and an empty last row (the header
    // row counts as named). Then restores column 0's colour and numbers the
    // rows.
    void KeepBlankRowsAtEnd();

    // Paints row RowPosition green and the row highlighted before white, in
    // columns 1 to the last, and makes (RowPosition, ColumnPosition) the
    // current cell. It repaints when the active row changed, when the row is
    // 1, or when the table has more columns than when it was last painted;
    // otherwise it leaves the colours. HighlightedRow becomes RowPosition.
    // Only data rows are painted; a row number outside the table paints
    // nothing and leaves the current cell.
    void HighlightActiveRow();

    // Grows the table to columnNumber columns when it has fewer, and then
    // lays out every parameter column (3 onwards): 800 twips wide, centred,
    // headed "Var1", "Var2", ... Never shrinks the table.
    void CreateNewColumn(int32_t columnNumber);

    // Gives every column-0 cell of the data rows the button face again and
    // makes (RowPosition, ColumnPosition) the current cell.
    void Column1BackgroundColour();

    // Moves the active cell to column 1 of the first empty row after the
    // last named row (row 1 when no row is named) and highlights it; does
    // nothing when the last row is named.
    void ColourNextInputLine();

    // Edit menu "Delete &Table Content": empties every cell (headers and
    // colours included; counts stay), numbers the rows, lays out the columns
    // again with the headers "Function Name" and "Card No" (the parameter
    // columns keep empty headers), and makes (1, 2) the active cell with
    // row 1 green. Nothing while a batch run is in progress.
    void DeleteTableContent();

    // Lays the table out again after its cells were replaced: row numbers,
    // the fixed columns with their widths and the headers "Function Name"
    // and "Card No", every parameter column 800 twips wide and centred
    // (their headers stay), then (1, 2) the active cell with row 1 green.
    void LayOutReplacedCells();

    // Sets the cells of data row r from fromColumn (1 at least: the row
    // number stays) to the last column to the empty text. Columns are not
    // trimmed; a row outside the data rows is left alone.
    void BlankRow(int r, int fromColumn);

  private:
    void PaintRow(int r, const QColor& color);
    // Lays out the fixed columns: widths, headers, alignment.
    void LayOutFixedColumns();

    int16_t& rowPosition_;
    int16_t& columnPosition_;
    int rowHeight_ = 0;
};
