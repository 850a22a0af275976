// Row defaults of the command table: what a row looks like right after a
// command name has been entered in column 1.
//
// Every device command of the catalogue has one row default: its column count
// N (columns 0 to N-1: row number, command name, card number and one column
// per parameter) and the texts of columns 2 to N-1 (the card number "1", then
// the parameters' default texts). The defaults are the row's own; the
// command's parameter panel has presets of its own, and neither is read from
// the other.
//
// Everything here is pure: the row-default table, the exact name lookup, and
// the layout plan that tells the row initialiser which cells of the active row
// to write and how many columns the table keeps. The initialiser itself (the
// grid, the panel, the blank rows at the end) lives with the command table.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <span>
#include <string_view>

#include "platform/latin1_text.h"

// Columns of a command-table row: 0 the row number, 1 the command name,
// 2 the card number, 3 onwards the parameters.
inline constexpr int kCardColumn = 2;
inline constexpr int kFirstParameterColumn = 3;
// The table never has fewer columns than this (row number, name, card).
inline constexpr int kRowMinColumns = 3;
// Twelve parameters at most: columns 3 to 14.
inline constexpr int kRowMaxColumns = 15;

// The row default of one command.
struct RowDefault {
    // The catalogue's command name.
    std::string_view name;
    // N: the columns the row uses, 3 (no parameters) to 15.
    int columns;
    // The texts of columns 2 to N-1 at indices 0 to N-3; the rest are empty.
    // No default text is empty; numbers are plain decimal ("0", "2000000",
    // "-3000").
    std::array<std::string_view, kRowMaxColumns - kCardColumn> defaults;

    // The N-2 texts of columns 2 to N-1, in column order.
    constexpr std::span<const std::string_view> texts() const {
        return {defaults.data(), static_cast<std::size_t>(columns - kCardColumn)};
    }
    // The default of one column; empty outside columns 2 to N-1.
    constexpr std::string_view text(int column) const {
        return column >= kCardColumn && column < columns ? defaults[column - kCardColumn]
                                                         : std::string_view{};
    }
};

// The row defaults of all 124 commands of the catalogue, in the order of the
// command-name list.
std::span<const RowDefault> RowDefaults();

// The row default of the command of exactly that name (case-sensitive, no
// trimming), or nullptr: for the empty text, any text that is not a command
// name of the catalogue ("set_v", "SET_V "), and CONTINUE_INTP_ARRAY and
// GET_FREE_BUFFER, which are not in the catalogue.
const RowDefault* FindRowDefault(std::string_view name);
const RowDefault* FindRowDefault(QStringView name);

// What the table looks like before the row is laid out. A width is the column
// count a row needs to keep its texts: one more than its last column that
// holds a non-empty text, 0 for a row without any (see RowWidth).
struct TableColumns {
    // The table's column count now.
    int columnCount = kRowMinColumns;
    // The largest width of the data rows (rows 1 onwards) other than the
    // active row. The header row does not count.
    int otherRowsWidth = 0;
    // The width of the active row before it is laid out (its command name
    // counts, but trimming never reaches columns 0 to 2).
    int activeRowWidth = 0;
};

// How to lay out the active row for an entered name.
//
// The initialiser applies a plan in this order:
//   1. Empty the active row's cells from clearFromColumn to the last column
//      (nothing when the table is not wider than clearFromColumn), then set
//      the column count to columnsAfterClear: the trailing columns that are
//      empty in every data row are dropped, never below 3. This is exactly
//      what ClearRowFromColumn(clearFromColumn) does.
//   2. When addsColumns(): widen the table to columnCount, laying out every
//      parameter column (width, centred, header "Var" and the parameter
//      number) as CreateNewColumn(columnCount) does. Otherwise the table keeps
//      columnsAfterClear columns (== columnCount).
//   3. When row is set: for column c = 2 to row->columns - 1 in ascending
//      order, write cellText(c) into the active row, reading the active row
//      number afresh before each write. Columns 0 and 1 are never written, so
//      the entered name stays in column 1.
//   4. When row is set: show the command's panel bound to the row and keep the
//      blank rows at the end of the table. When row is nullptr the name is no
//      command: steps 1 and 2 only, the panel and the other rows untouched.
// Afterwards the active row holds cellText(c) in every column c from 2 to
// columnCount - 1: the defaults in columns 2 to N-1, empty texts beyond (for a
// name without a row: empty texts from column 2 on).
struct RowLayoutPlan {
    // The command's row default; nullptr when the name has none.
    const RowDefault* row = nullptr;
    // The first column of the active row to empty: N, or 2 without a row.
    int clearFromColumn = kCardColumn;
    // The column count after step 1.
    int columnsAfterClear = kRowMinColumns;
    // The column count after step 2: the largest of N (without a row: 0), 3
    // and the other rows' width (as far as the table had those columns).
    int columnCount = kRowMinColumns;

    constexpr bool addsColumns() const { return columnCount > columnsAfterClear; }
    // The text the active row holds in a column (2 onwards) once laid out.
    constexpr std::string_view cellText(int column) const {
        return row ? row->text(column) : std::string_view{};
    }
    QString cellString(int column) const { return Latin1(cellText(column)); }
};

// The plan for entering name in the active row of a table laid out as given.
// Out-of-range inputs are taken at the nearest sensible value: a column count
// below 3 as 3, widths below 0 as 0 and beyond the column count as the column
// count.
RowLayoutPlan PlanRowLayout(std::string_view name, const TableColumns& table);
RowLayoutPlan PlanRowLayout(QStringView name, const TableColumns& table);

// The width of one row of columnCount cells: one more than the last column c
// for which holdsText(c) is true, 0 when there is none. For a grid:
//   RowWidth(grid.cols(), [&](int c) { return !grid.textMatrix(r, c).isEmpty(); })
template <class HoldsText>
constexpr int RowWidth(int columnCount, HoldsText&& holdsText) {
    for (int c = columnCount - 1; c >= 0; --c)
        if (holdsText(c)) return c + 1;
    return 0;
}
