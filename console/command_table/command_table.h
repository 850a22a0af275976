// The command table: the grid MSFlexGrid1 with one device command per row
// (row 0 the headers, column 0 the row numbers, column 1 the command name,
// column 2 the card number, columns 3 to 14 the parameter texts), the three
// combo boxes laid over a cell while it is edited and the row button that
// follows the pointer, with the state that the table operations share.
#pragma once

#include <QPushButton>
#include <QSize>
#include <cstdint>

#include "platform/combo_box.h"
#include "platform/flex_grid.h"

class CommandTable {
  public:
    // Rows and columns the grid is created with.
    static constexpr int kDesignRows = 30;
    static constexpr int kDesignCols = 3;

    // Creates the controls on page (the command table's page of its tab
    // container); the overlay combos and the row button start hidden.
    explicit CommandTable(QWidget* page);

    FlexGrid* MSFlexGrid1 = nullptr;
    ComboBox* Column1_FlexGrid = nullptr;
    ComboBox* rComboBox_FlexGrid = nullptr;
    ComboBox* writeComboBox_FlexGrid = nullptr;
    QPushButton* cmdFixedRow = nullptr;

    // The row last painted as the active row, and the column count then.
    int HighlightedRow = 1;
    int HighlightedColCount = 2;

    // Block state of the batch check: a macro-program block or an
    // interrupt-routine block is open, and the lines still free in it.
    bool InMpRoutine = false;
    bool InIsrRoutine = false;
    int16_t RoutineLinesLeft = 0;
    void ClearBlockState();

    // Writes each row's number, centred, into column 0 of rows 1 to the last.
    void RowIndexNumberDisplay();

    // Hides the three combos laid over a cell.
    void HideCellEditors();

    // The layout at load: the grid on its page, 5 pixels in from the page's
    // edges and 16 rows of rowHeight pixels high, rows at least that high;
    // the overlay combos and the row button hidden; the row numbers; the
    // header row ("Function Name", "Card No") with its column widths;
    // (2, 2) the current cell. Row 1 counts as highlighted.
    void LayOut(QSize pageSize, int rowHeight);
};
