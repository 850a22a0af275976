#include "command_table/command_table.h"

#include <gtest/gtest.h>

#include "platform/visibility.h"

TEST(CommandTable, DesignAndRowNumbers) {
    QWidget page;
    CommandTable table(&page);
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

    grid->setRows(12);
    table.RowIndexNumberDisplay();
    EXPECT_EQ(grid->textMatrix(0, 0), "");
    EXPECT_EQ(grid->textMatrix(1, 0), "1");
    EXPECT_EQ(grid->textMatrix(11, 0), "11");
    EXPECT_EQ(grid->cellAlignment(11, 0), Qt::AlignCenter);

    table.InMpRoutine = true;
    table.RoutineLinesLeft = 7;
    table.ClearBlockState();
    EXPECT_FALSE(table.InMpRoutine || table.InIsrRoutine);
    EXPECT_EQ(table.RoutineLinesLeft, 0);
}
