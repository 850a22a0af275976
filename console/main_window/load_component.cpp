// The main window's load-time layout of its grids and its status bar.
#include <QLabel>
#include <span>
#include <vector>

#include "main_window/main_window.h"
#include "main_window/resource_images.h"
#include "platform/twips.h"

namespace {

// One column of a frame log: header and width in twips.
struct LogColumn {
    const char* header;
    int width;
};

// The columns every frame log starts with: the row number and the fields
// of the frame header up to the function code.
constexpr LogColumn kFrameHeader[] = {{"No.", 500},    {"TxID", 600}, {"PID", 600},
                                      {"Fld L.", 600}, {"UID", 350},  {"FC", 350}};

// Heads a frame log with the common columns, then the log's own.
void HeadLog(FlexGrid* grid, std::span<const LogColumn> common,
             std::initializer_list<LogColumn> own) {
    std::vector<LogColumn> columns(common.begin(), common.end());
    columns.insert(columns.end(), own.begin(), own.end());
    grid->setRows(2);
    grid->setRowHeightTwips(0, 250);
    grid->setRowHeightTwips(1, 200);
    if (grid->cols() < static_cast<int>(columns.size()))
        grid->setCols(static_cast<int>(columns.size()));
    int c = 0;
    for (const LogColumn& column : columns) {
        grid->setColWidthTwips(c, column.width);
        grid->setColAlignment(c, Qt::AlignCenter);
        grid->setTextMatrix(0, c, QString::fromLatin1(column.header));
        ++c;
    }
}

}  // namespace

void MotionControlProgrammTest::InitialiseGrids() {
    // 1. The command table on its page, 5 pixels in from the page's edges.
    FlexGrid* table = Table->MSFlexGrid1;
    const QSize page = SSTab2->pageSize();
    const int comboHeight = Panel->CardNo_ComboBox->height();
    table->setGeometry(5, 5, page.width() - 10, 16 * comboHeight);

    // 2.
    Table->Column1_FlexGrid->hide();
    Table->rComboBox_FlexGrid->hide();
    Table->writeComboBox_FlexGrid->hide();

    // 3.
    RowPosition = 1;
    ColumnPosition = 1;
    Table->HighlightedRow = 1;
    Table->HighlightedColCount = 2;
    UpdateFlexGrid = true;
    RowIndexNumberDisplay();

    // 4.
    table->setColWidthTwips(0, 300);
    table->setRowHeightMinTwips(PixelsToTwips(comboHeight));
    Table->cmdFixedRow->hide();
    table->setColWidthTwips(1, 2000);
    table->setTextMatrix(0, 1, QStringLiteral("Function Name"));
    table->setColWidthTwips(2, 700);
    table->setTextMatrix(0, 2, QStringLiteral("Card No"));
    table->setColAlignment(2, Qt::AlignCenter);
    table->setRowCol(2, 2);

    // 5. The frame logs.
    HeadLog(FC16_RequestFlexGrid, kFrameHeader,
            {{"St. Addr.", 680}, {"No.Reg.", 680}, {"BC", 350}, {"Reg. 1", 600}});
    HeadLog(FC16_ResponseFlexGrid, kFrameHeader, {{"St. Addr.", 680}, {"No.Reg.", 680}});
    HeadLog(FC3_RequestFlexGrid, kFrameHeader, {{"St. Addr.", 680}, {"No.Reg.", 680}});
    HeadLog(FC3_ResponseFlexGrid, kFrameHeader, {{"BC", 350}, {"Reg. 1", 650}});
}

void MotionControlProgrammTest::InitialiseStatusBar() {
    const auto addPanel = [this] {
        auto* panel = new QLabel(StatusBar1);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1->addWidget(panel);
        statusPanels_.push_back(panel);
        return panel;
    };
    addPanel();
    QLabel* first = StatusPanel(1);
    first->setFixedWidth(30);
    first->setAlignment(Qt::AlignCenter);
    SetStatusBitmap(101);
    QLabel* second = StatusPanel(2);
    second->setFixedWidth(200);
    second->setText(QStringLiteral("TCP/IP - Status: Disconnected"));
    for (int width : {30, 200, 30, 200, 30}) addPanel()->setFixedWidth(width);
    QLabel* last = addPanel();
    StatusBar1->removeWidget(last);
    StatusBar1->addWidget(last, 1);  // fills the rest of the bar
    last->show();
}

QLabel* MotionControlProgrammTest::StatusPanel(int index) const {
    if (index < 1 || index > static_cast<int>(statusPanels_.size())) return nullptr;
    return statusPanels_[index - 1];
}
