// The command table's grid and row helpers on the real grid.
#include "command_table/command_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "command_table/row_defaults.h"
#include "platform/visibility.h"

namespace {

// Green marks the active row and white marks the other rows; red is set by hand on cells to see
// whether a call repaints them.
const QColor kGreen(0, 255, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

// A cell and its text.
struct Cell {
    // Row 0 is the header row and column 0 holds the row numbers, so data cells start at (1, 1).
    int row;
    int col;
    const char* text;
};

// The tests change RowPosition and ColumnPosition and the table sees the change, and
// ColourNextInputLine writes back into them, so the table refers to these members rather than to
// copies.
class Table : public ::testing::Test {
  protected:
    Table() { table.LayOut(QSize(690, 400), 22); }

    // Column 1 of rows from..to named "SET_V".
    void Name(int from, int to) {
        for (int r = from; r <= to; ++r) grid.setTextMatrix(r, 1, QStringLiteral("SET_V"));
    }
    void Write(const std::vector<Cell>& cells) {
        for (const Cell& c : cells) grid.setTextMatrix(c.row, c.col, QString::fromLatin1(c.text));
    }
    // The colour of a row's cells in columns 1 to the last, when they all
    // share one; an invalid colour otherwise.
    QColor RowColour(int r) const {
        // Column 0 is left out because the number column keeps the fixed colour while the rest of
        // the row is painted.
        const QColor first = grid.cellBackColor(r, 1);
        for (int c = 2; c < grid.cols(); ++c)
            if (grid.cellBackColor(r, c) != first) return QColor();
        return first;
    }

    // The page and both positions are declared before table so they exist when table is built with
    // them; grid comes after table because it dereferences table.MSFlexGrid1.
    QWidget page;
    int16_t RowPosition = 1;
    int16_t ColumnPosition = 1;
    CommandTable table{&page, RowPosition, ColumnPosition};
    FlexGrid& grid = *table.MSFlexGrid1;
};

}  // namespace

// Without the fixture's LayOut, the table has its design shape: 30 rows, 3 columns, one fixed row
// and column, and all four editors hidden.
TEST(CommandTable, DesignAndRowNumbers) {
    QWidget page;
    int16_t row = 1;
    int16_t col = 1;
    CommandTable table(&page, row, col);
    FlexGrid* grid = table.MSFlexGrid1;
    EXPECT_EQ(grid->objectName(), "MSFlexGrid1");
    EXPECT_EQ(grid->rows(), 30);
    EXPECT_EQ(grid->cols(), 3);
    EXPECT_EQ(grid->fixedRows(), 1);
    EXPECT_EQ(grid->fixedCols(), 1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{table.Column1_FlexGrid, table.rComboBox_FlexGrid,
                                         table.writeComboBox_FlexGrid, table.cmdFixedRow})
        EXPECT_FALSE(OwnVisible(w));

    // With 12 rows the numbers run from 1 in row 1 to 11 in row 11, centred, and the header cell
    // stays blank.
    grid->setRows(12);
    table.RowIndexNumberDisplay();
    EXPECT_EQ(grid->textMatrix(0, 0), "");
    EXPECT_EQ(grid->textMatrix(1, 0), "1");
    EXPECT_EQ(grid->textMatrix(11, 0), "11");
    EXPECT_EQ(grid->cellAlignment(11, 0), Qt::AlignCenter);
}

TEST(CommandTable, CommandNamesAreTheCataloguesExactly) {
    // The match is exact: a change of case, surrounding spaces and the empty string all fail, so
    // READ_bVAR is a name but READ_BVAR is not.
    const std::pair<const char*, bool> names[] = {{"SET_V", true},
                                                  {"RESET_CARD", true},
                                                  {"MP_SET_RINT", true},
                                                  {"ISR_CREATE", true},
                                                  {"ISR_CLOSE", true},
                                                  {"STOP_WAIT", true},
                                                  {"READ_bVAR", true},
                                                  {"set_v", false},
                                                  {"SET_V ", false},
                                                  {" SET_V", false},
                                                  {"", false},
                                                  {"CONTINUE_INTP_ARRAY", false},
                                                  {"GET_FREE_BUFFER", false},
                                                  {"READ_BVAR", false},
                                                  {"Function Name", false}};
    for (const auto& [name, expected] : names)
        EXPECT_EQ(IsCommandName(QString::fromLatin1(name)), expected) << name;
}

// CreateNewColumn and ClearRowFromColumn: the column count afterwards and the
// texts of the cells that matter.
TEST_F(Table, ParameterColumnsGrowAndTrim) {
    enum class Op { Create, Clear };
    struct Case {
        const char* what;
        int cols;
        std::vector<Cell> before;
        int activeRow;
        Op op;
        int arg;
        int colsAfter;
        std::vector<Cell> after;
    };
    // CreateNewColumn(n) grows to n columns and never shrinks, so 5 on 7 stays 7.
    // ClearRowFromColumn(k) blanks the active row from column k, then trims to one past the last
    // column any data row still uses, never below 3. Row 6's text in column 9 keeps 10 columns,
    // the header's Var3 in column 5 keeps none, and clearing 20 on 8 columns with row 3 using
    // column 6 trims to 7.
    const Case cases[] = {
        {"create 5 on 3 columns", 3, {}, 2, Op::Create, 5, 5, {}},
        {"create 5 on 7 columns", 7, {{4, 6, "x"}}, 2, Op::Create, 5, 7, {{4, 6, "x"}}},
        {"create 3 on 3 columns", 3, {}, 2, Op::Create, 3, 3, {}},
        {"clear 5: only the active row used columns 5 to 14",
         15,
         {{2, 1, "SET_V"}, {2, 4, "a"}, {2, 5, "b"}, {2, 14, "c"}, {3, 4, "d"}},
         2,
         Op::Clear,
         5,
         5,
         {{2, 1, "SET_V"}, {2, 4, "a"}, {3, 4, "d"}}},
        {"clear 5: another row fills column 9",
         15,
         {{2, 5, "b"}, {2, 9, "b9"}, {2, 14, "c"}, {6, 9, "keep"}},
         2,
         Op::Clear,
         5,
         10,
         {{2, 5, ""}, {2, 9, ""}, {6, 9, "keep"}}},
        {"clear at the column count blanks nothing but trims",
         15,
         {{2, 4, "a"}, {2, 1, "SET_V"}},
         2,
         Op::Clear,
         15,
         5,
         {{2, 4, "a"}, {2, 1, "SET_V"}}},
        {"clear past the column count blanks nothing but trims",
         8,
         {{3, 6, "a"}},
         3,
         Op::Clear,
         20,
         7,
         {{3, 6, "a"}}},
        {"clear 1 never goes below 3 columns",
         6,
         {{2, 0, "2"}, {2, 1, "SET_V"}, {2, 2, "1"}, {2, 5, "0"}},
         2,
         Op::Clear,
         1,
         3,
         {{2, 0, "2"}, {2, 1, ""}, {2, 2, ""}}},
        {"clear 2 on 3 columns blanks the card number",
         3,
         {{2, 1, "SET_V"}, {2, 2, "1"}, {5, 2, "2"}},
         2,
         Op::Clear,
         2,
         3,
         {{2, 1, "SET_V"}, {2, 2, ""}, {5, 2, "2"}}},
        {"the header row does not keep a column", 6, {{0, 5, "Var3"}}, 2, Op::Clear, 6, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Going down to three columns before widening drops the previous case's parameter columns,
        // so each case's columns past 2 are added afresh.
        grid.clearCells();
        grid.setCols(3);
        grid.setCols(c.cols);
        Write(c.before);
        RowPosition = static_cast<int16_t>(c.activeRow);
        if (c.op == Op::Create) {
            table.CreateNewColumn(c.arg);
        } else {
            table.ClearRowFromColumn(c.arg);
        }
        EXPECT_EQ(grid.cols(), c.colsAfter);
        for (const Cell& cell : c.after)
            EXPECT_EQ(grid.textMatrix(cell.row, cell.col), cell.text)
                << cell.row << "," << cell.col;
    }
}

TEST_F(Table, NewParameterColumnsAreLaidOut) {
    // Parameter columns start at column 3 and are numbered from 1, so Var n sits in column n + 2:
    // Var1 in 3, Var4 in 6.
    table.CreateNewColumn(5);
    ASSERT_EQ(grid.cols(), 5);
    EXPECT_EQ(grid.textMatrix(0, 3), "Var1");
    EXPECT_EQ(grid.textMatrix(0, 4), "Var2");
    for (int c : {3, 4}) {
        EXPECT_EQ(grid.columnWidth(c), 53);  // 800 twips
        EXPECT_EQ(grid.colAlignment(c), Qt::AlignCenter);
    }
    // Growing again lays out the existing parameter columns too.
    grid.setTextMatrix(0, 3, QString());
    // 1500 twips is wider than the 800 the layout gives, so 53 pixels after the next growth shows
    // the old column was laid out again.
    grid.setColWidthTwips(3, 1500);
    table.CreateNewColumn(7);
    EXPECT_EQ(grid.textMatrix(0, 3), "Var1");
    EXPECT_EQ(grid.textMatrix(0, 6), "Var4");
    EXPECT_EQ(grid.columnWidth(3), 53);
    // The fixed columns keep their layout.
    EXPECT_EQ(grid.textMatrix(0, 1), "Function Name");
    EXPECT_EQ(grid.columnWidth(1), 133);
}

// KeepBlankRowsAtEnd adds rows until the last two have an empty name: a named row 7 of 8 adds two
// rows, a named row 6 adds one, and two empty rows already at the end add none.
TEST_F(Table, TwoEmptyRowsEndTheTable) {
    struct Case {
        const char* what;
        int rows;
        std::vector<int> named;
        int rowsAfter;
    };
    const Case cases[] = {
        {"named last row", 8, {7}, 10},
        {"named second-last row", 8, {6}, 9},
        {"two empty rows at the end", 8, {1, 5}, 8},
        {"every row named", 5, {1, 2, 3, 4}, 7},
        {"one empty data row: the header counts as named", 2, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.clearCells();
        grid.setRows(c.rows);
        // The header name makes row 0 count as named, so a table of the header and one empty row
        // still grows to three rows.
        grid.setTextMatrix(0, 1, QStringLiteral("Function Name"));
        for (int r : c.named) Name(r, r);
        // Red in row 1's number cell shows whether the call restores the fixed colour of the
        // number column.
        grid.setCellBackColor(1, 0, kRed);

        table.KeepBlankRowsAtEnd();

        ASSERT_EQ(grid.rows(), c.rowsAfter);
        EXPECT_EQ(grid.textMatrix(c.rowsAfter - 1, 1), "");
        EXPECT_EQ(grid.textMatrix(c.rowsAfter - 2, 1), "");
        EXPECT_EQ(grid.textMatrix(c.rowsAfter - 1, 0), QString::number(c.rowsAfter - 1));
        EXPECT_EQ(grid.cellBackColor(1, 0), FlexGrid::FixedColor());
    }
}

TEST_F(Table, TheNextInputLineFollowsTheLastNamedRow) {
    struct Case {
        const char* what;
        std::vector<int> named;  // of rows 1 to 6
        int rowAfter;
        int colAfter;
    };
    // The active row moves to the row after the last named row, not to the first gap, so rows 1
    // and 3 named give row 4; when row 6, the last, is named, the position stays at 3, 4.
    const Case cases[] = {
        {"rows 1 to 4 named", {1, 2, 3, 4}, 5, 1},
        {"a gap before the last named row", {1, 3}, 4, 1},
        {"no row named", {}, 1, 1},
        {"named last row: nothing moves", {2, 6}, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.clearCells();
        grid.setRows(7);
        for (int r : c.named) Name(r, r);
        RowPosition = 3;
        ColumnPosition = 4;
        // These say row 3 was painted across the whole table, so moving away is expected to
        // repaint it white.
        table.HighlightedRow = 3;
        table.HighlightedColCount = grid.cols();

        table.ColourNextInputLine();

        EXPECT_EQ(RowPosition, c.rowAfter);
        EXPECT_EQ(ColumnPosition, c.colAfter);
        EXPECT_EQ(table.HighlightedRow, c.rowAfter);
        if (c.rowAfter != 3) {
            EXPECT_EQ(grid.row(), c.rowAfter);
            EXPECT_EQ(grid.col(), 1);
            EXPECT_EQ(RowColour(c.rowAfter), kGreen);
            EXPECT_EQ(RowColour(3), kWhite);
        }
    }
}

TEST_F(Table, TheActiveRowIsPaintedGreenAndTheRowBeforeWhite) {
    // Five columns, so HighlightedColCount can later be seen to follow the growth to 8 and the
    // trim to 3.
    table.CreateNewColumn(5);
    RowPosition = 4;
    ColumnPosition = 2;
    // The active row turns green except its number cell, the grid's current cell moves to
    // (RowPosition, ColumnPosition), and the previously painted row turns white.
    table.HighlightActiveRow();
    EXPECT_EQ(RowColour(4), kGreen);
    EXPECT_EQ(grid.cellBackColor(4, 0), FlexGrid::FixedColor());
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(grid.col(), 2);

    RowPosition = 6;
    ColumnPosition = 3;
    table.HighlightActiveRow();
    EXPECT_EQ(RowColour(4), kWhite);
    EXPECT_EQ(RowColour(6), kGreen);
    EXPECT_EQ(grid.cellBackColor(6, 0), FlexGrid::FixedColor());
    EXPECT_EQ(RowColour(5), kWhite);
    EXPECT_EQ(table.HighlightedRow, 6);
    EXPECT_EQ(table.HighlightedColCount, 5);
    EXPECT_EQ(grid.row(), 6);
    EXPECT_EQ(grid.col(), 3);

    // The same row again, no new columns: nothing is painted (a marked cell
    // keeps its colour, the current cell stays).
    grid.setCellBackColor(6, 2, kRed);
    // The current cell is moved away so the next call can be seen to leave it.
    grid.setRowCol(8, 1);
    table.HighlightActiveRow();
    EXPECT_EQ(grid.cellBackColor(6, 2), kRed);
    EXPECT_EQ(grid.row(), 8);

    // After new columns the row is painted again, across the new columns.
    table.CreateNewColumn(8);
    table.HighlightActiveRow();
    EXPECT_EQ(RowColour(6), kGreen);
    // Column 7 exists only after the growth, so green there shows the repaint spans the new
    // columns.
    EXPECT_EQ(grid.cellBackColor(6, 7), kGreen);
    EXPECT_EQ(table.HighlightedColCount, 8);
    EXPECT_EQ(grid.row(), 6);

    // Fewer columns since the last paint: the count follows the table.
    table.ClearRowFromColumn(3);
    EXPECT_EQ(grid.cols(), 3);
    table.HighlightActiveRow();
    EXPECT_EQ(table.HighlightedColCount, 3);
}

TEST_F(Table, RowOneIsPaintedEveryTime) {
    // Row 1 is repainted even when it was the last painted row and no columns were added, which
    // overrides the red marker.
    RowPosition = 1;
    table.HighlightActiveRow();
    grid.setCellBackColor(1, 1, kRed);
    table.HighlightActiveRow();
    EXPECT_EQ(RowColour(1), kGreen);
}

TEST_F(Table, OnlyRowsThatExistArePainted) {
    grid.setRows(3);
    // A stale HighlightedRow past the last row is not painted, and no rows are added for it.
    table.HighlightedRow = 7;
    RowPosition = 2;
    table.HighlightActiveRow();
    EXPECT_EQ(RowColour(2), kGreen);
    EXPECT_EQ(grid.rows(), 3);

    // An active row outside the table paints nothing and leaves the current
    // cell.
    RowPosition = 9;
    // An active row of 9 on a three-row table still records 9 as HighlightedRow, and row 2,
    // painted before, reads white afterwards.
    table.HighlightActiveRow();
    EXPECT_EQ(RowColour(2), kWhite);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(table.HighlightedRow, 9);
}

TEST_F(Table, TheNumberColumnGetsItsColourBack) {
    // Green and red in the number column both go back to the fixed colour, while the current cell
    // ends at the active position (5, 2).
    grid.setCellBackColor(3, 0, kGreen);
    grid.setCellBackColor(7, 0, kRed);
    RowPosition = 5;
    ColumnPosition = 2;
    table.Column1BackgroundColour();
    for (int r = 1; r < grid.rows(); ++r)
        EXPECT_EQ(grid.cellBackColor(r, 0), FlexGrid::FixedColor()) << r;
    EXPECT_EQ(grid.row(), 5);
    EXPECT_EQ(grid.col(), 2);
}

TEST_F(Table, DeleteTableContentEmptiesTheTableAndKeepsItsShape) {
    struct Case {
        const char* what;
        int rows;
    };
    for (const Case& c : {Case{"30 rows", 30}, Case{"the header and one row", 2}}) {
        SCOPED_TRACE(c.what);
        grid.setRows(c.rows);
        table.CreateNewColumn(6);
        Name(1, c.rows - 1);
        Write({{1, 2, "1"}, {1, 5, "0"}, {c.rows - 1, 3, "XY"}});
        grid.setCellBackColor(c.rows - 1, 2, kGreen);
        grid.setCellBackColor(1, 0, kRed);
        // The active row is put on the last row so its return to row 1 and column 2 can be seen.
        RowPosition = static_cast<int16_t>(c.rows - 1);
        ColumnPosition = 4;
        table.HighlightActiveRow();
        table.Column1_FlexGrid->show();

        table.DeleteTableContent();

        EXPECT_EQ(grid.rows(), c.rows);
        EXPECT_EQ(grid.cols(), 6);
        for (int r = 1; r < c.rows; ++r) {
            EXPECT_EQ(grid.textMatrix(r, 0), QString::number(r));
            for (int col = 1; col < 6; ++col) EXPECT_EQ(grid.textMatrix(r, col), "");
        }
        EXPECT_EQ(grid.textMatrix(0, 1), "Function Name");
        EXPECT_EQ(grid.textMatrix(0, 2), "Card No");
        // Parameter headers come back empty here, unlike the Var n headers that CreateNewColumn
        // writes, while their width and alignment are kept.
        for (int col = 3; col < 6; ++col) {
            EXPECT_EQ(grid.textMatrix(0, col), "");
            EXPECT_EQ(grid.columnWidth(col), 53);
            EXPECT_EQ(grid.colAlignment(col), Qt::AlignCenter);
        }
        EXPECT_EQ(grid.columnWidth(0), 20);
        EXPECT_EQ(grid.columnWidth(1), 133);
        EXPECT_EQ(grid.columnWidth(2), 47);
        EXPECT_EQ(grid.colAlignment(2), Qt::AlignCenter);
        EXPECT_EQ(grid.cellBackColor(1, 0), FlexGrid::FixedColor());
        EXPECT_EQ(RowColour(1), kGreen);
        if (c.rows > 2) {
            EXPECT_EQ(RowColour(2), kWhite);
        }
        EXPECT_EQ(RowPosition, 1);
        EXPECT_EQ(ColumnPosition, 2);
        EXPECT_EQ(table.HighlightedRow, 1);
        EXPECT_EQ(grid.row(), 1);
        EXPECT_EQ(grid.col(), 2);
        EXPECT_FALSE(OwnVisible(table.Column1_FlexGrid));
    }
}

TEST_F(Table, BlankRowKeepsTheRowNumberAndTheColumns) {
    table.CreateNewColumn(10);
    Write({{4, 1, "SET_V"}, {4, 2, "1"}, {4, 9, "x"}});
    table.BlankRow(4, 1);
    EXPECT_EQ(grid.cols(), 10);
    EXPECT_EQ(grid.textMatrix(4, 0), "4");
    for (int c = 1; c < 10; ++c) EXPECT_EQ(grid.textMatrix(4, c), "");
    table.BlankRow(0, 1);  // the header row is no data row
    EXPECT_EQ(grid.textMatrix(0, 1), "Function Name");
}

// The row initialiser lays a row out with ClearRowFromColumn and
// CreateNewColumn as the row-default plan describes them: the table ends with
// the column counts the plan gives (for an active row without gaps, the
// plan's reading of the active row's width).
TEST_F(Table, TheRowHelpersFollowTheRowDefaultPlan) {
    // otherRowsWidth is the column count row 5 needs, written as "x" in its last column, or 0 for
    // none; activeRowWidth is the same for row 2, whose name sits in column 1 with "y" from column
    // 2 up. For example, {6, 6, 2} means row 5 uses column 5 and row 2 only its name.
    struct Setup {
        int cols;
        int otherRowsWidth;
        int activeRowWidth;
    };
    const Setup setups[] = {{3, 0, 2}, {3, 3, 3}, {15, 10, 15}, {8, 0, 8},
                            {6, 6, 2}, {5, 3, 5}, {12, 2, 12},  {4, 4, 4}};
    // The names include a mixed-case spelling and the empty name, so the plan and the helpers are
    // compared on text that is not in the catalogue too.
    for (const char* name : {"SET_V", "MP_CLOSE", "MP_VAR_CALCULATE", "LINE_SCAN", "Set_V", ""}) {
        for (const Setup& s : setups) {
            SCOPED_TRACE(std::string(name) + " on " + std::to_string(s.cols) + " columns, " +
                         std::to_string(s.otherRowsWidth) + "/" + std::to_string(s.activeRowWidth));
            grid.clearCells();
            grid.setCols(3);
            grid.setCols(s.cols);
            if (s.otherRowsWidth > 0) grid.setTextMatrix(5, s.otherRowsWidth - 1, "x");
            grid.setTextMatrix(2, 1, QString::fromLatin1(name));
            for (int c = 2; c < s.activeRowWidth; ++c) grid.setTextMatrix(2, c, "y");
            RowPosition = 2;

            // The plan gets the same shape the grid was just given, so the counts it predicts can
            // be compared with what the helpers leave.
            const RowLayoutPlan plan = PlanRowLayout(
                std::string_view(name), TableColumns{s.cols, s.otherRowsWidth, s.activeRowWidth});
            table.ClearRowFromColumn(plan.clearFromColumn);
            EXPECT_EQ(grid.cols(), plan.columnsAfterClear);
            // Without a row part in the plan no columns are added, so the plan's final count must
            // already equal its count after the clear.
            if (plan.row) table.CreateNewColumn(plan.row->columns);
            EXPECT_EQ(grid.cols(), plan.columnCount);
        }
    }
}
