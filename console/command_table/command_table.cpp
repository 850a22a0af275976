#include "command_table/command_table.h"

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
