#include "main_window/frame_logs.h"

#include <initializer_list>
#include <span>
#include <vector>

#include "platform/flex_grid.h"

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
void HeadLog(FlexGrid& grid, std::span<const LogColumn> common,
             std::initializer_list<LogColumn> own) {
    std::vector<LogColumn> columns(common.begin(), common.end());
    columns.insert(columns.end(), own.begin(), own.end());
    grid.setRows(2);
    grid.setRowHeightTwips(0, 250);
    grid.setRowHeightTwips(1, 200);
    if (grid.cols() < static_cast<int>(columns.size()))
        grid.setCols(static_cast<int>(columns.size()));
    int c = 0;
    for (const LogColumn& column : columns) {
        grid.setColWidthTwips(c, column.width);
        grid.setColAlignment(c, Qt::AlignCenter);
        grid.setTextMatrix(0, c, QString::fromLatin1(column.header));
        ++c;
    }
}

}  // namespace

FrameLogs::FrameLogs(FlexGrid& FC16_RequestFlexGrid, FlexGrid& FC16_ResponseFlexGrid,
                     FlexGrid& FC3_RequestFlexGrid, FlexGrid& FC3_ResponseFlexGrid)
    : fc16Request_(FC16_RequestFlexGrid),
      fc16Response_(FC16_ResponseFlexGrid),
      fc3Request_(FC3_RequestFlexGrid),
      fc3Response_(FC3_ResponseFlexGrid) {}

void FrameLogs::HeadColumns() {
    HeadLog(fc16Request_, kFrameHeader,
            {{"St. Addr.", 680}, {"No.Reg.", 680}, {"BC", 350}, {"Reg. 1", 600}});
    HeadLog(fc16Response_, kFrameHeader, {{"St. Addr.", 680}, {"No.Reg.", 680}});
    HeadLog(fc3Request_, kFrameHeader, {{"St. Addr.", 680}, {"No.Reg.", 680}});
    HeadLog(fc3Response_, kFrameHeader, {{"BC", 350}, {"Reg. 1", 650}});
}

void FrameLogs::LogRequestRow(uint8_t /*functionCode*/, int32_t /*r*/,
                              const QByteArray& /*frame*/) {}
