#include "main_window/frame_logs.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>

#include "main_window/modbus_frame.h"
#include "platform/flex_grid.h"

namespace frame_log {

namespace {

// One field of a frame as a log row shows it: its first byte, its size (1
// or 2 bytes) and its column.
struct Field {
    int at;
    int size;
    int col;
};

// Columns 1 to 4 of every row: transaction id, protocol id, length, unit id.
constexpr Field kHeaderFields[] = {{0, 2, 1}, {2, 2, 2}, {4, 2, 3}, {6, 1, 4}};
// A request row then shows function code, first register and number of
// registers; a function-code-16 request also its byte count.
constexpr Field kRequestFields[] = {{0, 2, 1}, {2, 2, 2}, {4, 2, 3}, {6, 1, 4},
                                    {7, 1, 5}, {8, 2, 6}, {10, 2, 7}};
constexpr Field kByteCountField = {12, 1, 8};
// The length field, and the first register value of a function-code-16
// request with its column.
constexpr int kLengthAt = 4;
constexpr int kRequestRegistersAt = 13;
constexpr int kRequestFirstRegisterCol = 9;

// half / 2 rounded to the nearest whole number, halves to the even neighbour.
int HalfRoundedToEven(int twice) {
    const int lower = twice / 2;
    if (twice % 2 == 0) return lower;
    return lower % 2 == 0 ? lower : lower + 1;
}

// length / 2 + 8, rounded with halves to even.
int ColumnsForLength(int length) {
    return HalfRoundedToEven(length + 16);
}

bool AddField(RowTexts& row, const QByteArray& frame, const Field& field) {
    return AppendField(row, frame, field.at, field.size, field.col);
}

// Appends the fields in order, up to the first the frame does not hold.
bool AddFields(RowTexts& row, const QByteArray& frame, std::span<const Field> fields) {
    for (const Field& field : fields) {
        if (!AddField(row, frame, field)) return false;
    }
    return true;
}

}  // namespace

QString ByteText(uint8_t value) {
    return modbus::ByteToHex(value);
}

QString WordText(uint16_t value) {
    return ByteText(static_cast<uint8_t>(value >> 8)) + QStringLiteral("  ") +
           ByteText(static_cast<uint8_t>(value & 0xFF));
}

QString RegisterHeader(int n) {
    return QStringLiteral("Reg. ") + QString::number(n);
}

bool AppendField(RowTexts& row, const QByteArray& frame, int at, int size, int col) {
    if (size == 1) {
        if (const std::optional<uint8_t> value = modbus::Byte(frame, at)) {
            row.cells.push_back({col, ByteText(*value)});
            return true;
        }
    } else if (const std::optional<uint16_t> value = modbus::Word(frame, at)) {
        row.cells.push_back({col, WordText(*value)});
        return true;
    }
    row.complete = false;
    return false;
}

RowTexts RequestRowTexts(uint8_t functionCode, const QByteArray& frame) {
    RowTexts row;
    if (!AddFields(row, frame, kRequestFields) || functionCode != 16) return row;
    if (!AddField(row, frame, kByteCountField)) return row;
    const int length = *modbus::Word(frame, kLengthAt);
    AppendRegisterTexts(row, frame, kRequestRegistersAt, kRequestFirstRegisterCol, length + 5);
    return row;
}

RowTexts ReplyHeaderTexts(const QByteArray& reply, bool zeroFill) {
    constexpr int kHeaderBytes = 7;
    QByteArray bytes = reply;
    if (zeroFill && bytes.size() < kHeaderBytes) bytes.resize(kHeaderBytes, '\0');
    RowTexts row;
    AddFields(row, bytes, kHeaderFields);
    return row;
}

void AppendRegisterTexts(RowTexts& row, const QByteArray& frame, int firstByte, int firstCol,
                         int lastByte) {
    int n = 1;
    for (int i = firstByte; i <= lastByte; i += 2, ++n) {
        const int col = firstCol + n - 1;
        if (!AddField(row, frame, {i, 2, col})) return;
        row.registers.push_back({col, n});
    }
}

int UsableLength(const QByteArray& frame) {
    const int received =
        static_cast<int>(std::min<qsizetype>(frame.size(), 0x10000)) - modbus::kHeaderSize;
    const int length = modbus::Word(frame, kLengthAt).value_or(0);
    return std::max(0, std::min(length, received));
}

int RequestLogColumns(uint8_t functionCode, int cols, const QByteArray& frame) {
    if (functionCode != 16) return cols;
    return std::max(cols, ColumnsForLength(UsableLength(frame)));
}

int ReplyLogColumns(int cols, const QByteArray& reply) {
    const int length = UsableLength(reply);
    return cols < length + 6 ? ColumnsForLength(length) : cols;
}

int LogRows(int rows, int r) {
    return std::max(rows, r + 3);
}

int TopRowInView(LogKind kind, int r, int visibleRows, int cols, int rows) {
    int top = 1;
    if (kind == LogKind::FC16Request) {
        const int k = cols < 15 ? 2 : 3;
        if (r >= visibleRows - k) top = r - (9 - k);
    } else if (r >= visibleRows - 3) {
        top = r - 6;
    }
    return std::clamp(top, 1, std::max(1, rows - 1));
}

}  // namespace frame_log

// ---- Writing the rows -------------------------------------------------------------------

namespace {

// Twips of a log row and of a register column.
constexpr int kLogRowHeight = 200;
constexpr int kRegisterColWidth = 680;

// Row r's number and height, the grid grown to hold the row.
void StartRow(FlexGrid& grid, int r) {
    const int rows = frame_log::LogRows(grid.rows(), r);
    if (rows != grid.rows()) grid.setRows(rows);
    grid.setRowHeightTwips(r, kLogRowHeight);
    grid.setTextMatrix(r, 0, QString::number(r));
}

}  // namespace

void WriteLogCells(FlexGrid& grid, int r, const frame_log::RowTexts& row) {
    for (const frame_log::RegisterColumn& reg : row.registers) {
        if (reg.col >= grid.cols()) continue;
        const QString header = frame_log::RegisterHeader(reg.number);
        if (grid.textMatrix(0, reg.col) == header) continue;
        grid.setTextMatrix(0, reg.col, header);
        grid.setColAlignment(reg.col, Qt::AlignCenter);
        grid.setColWidthTwips(reg.col, kRegisterColWidth);
    }
    for (const frame_log::Cell& cell : row.cells) {
        if (cell.col < grid.cols()) grid.setTextMatrix(r, cell.col, cell.text);
    }
}

void WriteReplyRow(FlexGrid& grid, int r, const QByteArray& reply, bool zeroFill) {
    const int cols = frame_log::ReplyLogColumns(grid.cols(), reply);
    if (cols != grid.cols()) grid.setCols(cols);
    StartRow(grid, r);
    WriteLogCells(grid, r, frame_log::ReplyHeaderTexts(reply, zeroFill));
}

void KeepRowInView(FlexGrid& grid, frame_log::LogKind kind, int r) {
    if (grid.rowIsVisible(r + 1)) return;
    const int rowHeight = grid.rowHeight(r);
    const int visibleRows = rowHeight > 0 ? grid.height() / rowHeight : 0;
    grid.setTopRow(frame_log::TopRowInView(kind, r, visibleRows, grid.cols(), grid.rows()));
}

// ---- FrameLogs ----------------------------------------------------------------------------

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

void FrameLogs::LogRequestRow(uint8_t functionCode, int32_t r, const QByteArray& frame) {
    if (r < 1) return;
    FlexGrid& grid = functionCode == 16 ? fc16Request_ : fc3Request_;
    const int cols = frame_log::RequestLogColumns(functionCode, grid.cols(), frame);
    if (cols != grid.cols()) grid.setCols(cols);
    StartRow(grid, r);
    WriteLogCells(grid, r, frame_log::RequestRowTexts(functionCode, frame));
    KeepRowInView(
        grid, functionCode == 16 ? frame_log::LogKind::FC16Request : frame_log::LogKind::FC3Request,
        r);
}
