#include "command_table/command_table.h"

#include "platform/twips.h"

CommandTable::CommandTable(QWidget* page) {
    MSFlexGrid1 = new FlexGrid(kDesignRows, kDesignCols, 1, 1, page);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));

    const auto overlay = [page](const char* name) {
        auto* combo = new ComboBox(page);
        combo->setObjectName(QString::fromLatin1(name));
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

void CommandTable::ClearBlockState() {
    InMpRoutine = false;
    InIsrRoutine = false;
    RoutineLinesLeft = 0;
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

void CommandTable::LayOut(QSize pageSize, int rowHeight) {
    MSFlexGrid1->setGeometry(5, 5, pageSize.width() - 10, 16 * rowHeight);
    HideCellEditors();
    HighlightedRow = 1;
    HighlightedColCount = 2;
    RowIndexNumberDisplay();

    MSFlexGrid1->setColWidthTwips(0, 300);
    MSFlexGrid1->setRowHeightMinTwips(PixelsToTwips(rowHeight));
    cmdFixedRow->hide();
    MSFlexGrid1->setColWidthTwips(1, 2000);
    MSFlexGrid1->setTextMatrix(0, 1, QStringLiteral("Function Name"));
    MSFlexGrid1->setColWidthTwips(2, 700);
    MSFlexGrid1->setTextMatrix(0, 2, QStringLiteral("Card No"));
    MSFlexGrid1->setColAlignment(2, Qt::AlignCenter);
    MSFlexGrid1->setRowCol(2, 2);
}
