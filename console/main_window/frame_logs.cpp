#include "main_window/frame_logs.h"

#include <QColor>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>

#include "main_window/frame_log_model.h"
#include "main_window/modbus_frame.h"
#include "platform/flex_grid/flex_grid.h"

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

// Appends a field to a row when the frame holds it; false, and the row
// marked incomplete, when it does not.
bool AddField(RowFields& row, const QByteArray& frame, const Field& field) {
    if (field.at < 0 || field.at + field.size > frame.size()) {
        row.complete = false;
        return false;
    }
    row.fields.push_back({field.col, field.at, field.size});
    return true;
}

// Appends the fields in order, up to the first the frame does not hold.
bool AddFields(RowFields& row, const QByteArray& frame, std::span<const Field> fields) {
    for (const Field& field : fields) {
        if (!AddField(row, frame, field)) return false;
    }
    return true;
}

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

}  // namespace

QString ByteText(uint8_t value) {
    const QChar text[2] = {kHexDigits[value >> 4], kHexDigits[value & 0xF]};
    return QString(text, 2);
}

QString WordText(uint16_t value) {
    const QChar text[6] = {
        kHexDigits[value >> 12],        kHexDigits[(value >> 8) & 0xF], u' ', u' ',
        kHexDigits[(value >> 4) & 0xF], kHexDigits[value & 0xF]};
    return QString(text, 6);
}

QString RegisterHeader(int n) {
    return QStringLiteral("Reg. ") + QString::number(n);
}

QString FieldText(const QByteArray& frame, int at, int size) {
    if (size == 1) {
        if (const std::optional<uint8_t> value = modbus::Byte(frame, at)) return ByteText(*value);
    } else if (const std::optional<uint16_t> value = modbus::Word(frame, at)) {
        return WordText(*value);
    }
    return {};
}

RowTexts TextsOf(const RowFields& row, const QByteArray& frame) {
    RowTexts texts;
    texts.cells.reserve(row.fields.size());
    for (const FieldCell& field : row.fields)
        texts.cells.push_back({field.col, FieldText(frame, field.at, field.size)});
    texts.registers = row.registers;
    texts.complete = row.complete;
    return texts;
}

bool AppendField(RowTexts& row, const QByteArray& frame, int at, int size, int col) {
    const QString text = FieldText(frame, at, size);
    if (text.isEmpty()) {
        row.complete = false;
        return false;
    }
    row.cells.push_back({col, text});
    return true;
}

RowFields RequestRowFields(uint8_t functionCode, const QByteArray& frame) {
    RowFields row;
    if (!AddFields(row, frame, kRequestFields) || functionCode != 16) return row;
    if (!AddField(row, frame, kByteCountField)) return row;
    const int length = *modbus::Word(frame, kLengthAt);
    int n = 1;
    for (int i = kRequestRegistersAt; i <= length + 5; i += 2, ++n) {
        const int col = kRequestFirstRegisterCol + n - 1;
        if (!AddField(row, frame, {i, 2, col})) break;
        row.registers.push_back({col, n});
    }
    return row;
}

RowTexts RequestRowTexts(uint8_t functionCode, const QByteArray& frame) {
    return TextsOf(RequestRowFields(functionCode, frame), frame);
}

QByteArray ReplyHeaderBytes(const QByteArray& reply, bool zeroFill) {
    constexpr int kHeaderBytes = 7;
    if (!zeroFill || reply.size() >= kHeaderBytes) return reply;
    QByteArray bytes = reply;
    bytes.resize(kHeaderBytes, '\0');
    return bytes;
}

RowFields ReplyHeaderFields(const QByteArray& bytes) {
    RowFields row;
    AddFields(row, bytes, kHeaderFields);
    return row;
}

RowTexts ReplyHeaderTexts(const QByteArray& reply, bool zeroFill) {
    const QByteArray bytes = ReplyHeaderBytes(reply, zeroFill);
    return TextsOf(ReplyHeaderFields(bytes), bytes);
}

void AppendRegisterTexts(RowTexts& row, const QByteArray& frame, int firstByte, int firstCol,
                         int lastByte) {
    int n = 1;
    for (int i = firstByte; i <= lastByte; i += 2, ++n) {
        const int col = firstCol + n - 1;
        if (!AppendField(row, frame, i, 2, col)) return;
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
// Red: the function-code cell of an exception reply.
const QColor kExceptionColor(255, 0, 0);
constexpr int kFunctionCodeCol = 5;

// The log a grid shows; a grid that shows none yet is given one that takes
// over its sizes and texts.
FrameLogModel& LogOf(FlexGrid& grid) {
    if (auto* log = qobject_cast<FrameLogModel*>(grid.model())) return *log;
    auto* log = new FrameLogModel(grid.rows(), grid.cols(), &grid);
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c) {
            const QString text = grid.textMatrix(r, c);
            if (!text.isEmpty()) log->setData(log->index(r, c), text, Qt::DisplayRole);
        }
    }
    grid.setModel(log);
    return *log;
}

// The grid grown to hold row r (r + 3 rows, in one step) and row r's height.
void StartRow(FlexGrid& grid, int r) {
    const int rows = frame_log::LogRows(grid.rows(), r);
    if (rows != grid.rows()) grid.setRows(rows);
    grid.setRowHeightTwips(r, kLogRowHeight);
}

// Heads the register columns that are not headed with their number yet
// ("Reg. n", centred, 680 twips wide); columns beyond the grid are skipped.
void HeadRegisters(FlexGrid& grid, FrameLogModel& log,
                   const std::vector<frame_log::RegisterColumn>& registers) {
    for (const frame_log::RegisterColumn& reg : registers) {
        if (reg.col >= grid.cols() || log.HeadedRegister(reg.col) == reg.number) continue;
        grid.setTextMatrix(0, reg.col, frame_log::RegisterHeader(reg.number));
        grid.setColAlignment(reg.col, Qt::AlignCenter);
        grid.setColWidthTwips(reg.col, kRegisterColWidth);
    }
}

}  // namespace

void WriteLogCells(FlexGrid& grid, int r, const frame_log::RowTexts& row) {
    FrameLogModel& log = LogOf(grid);
    HeadRegisters(grid, log, row.registers);
    log.WriteCells(r, row.cells);
}

void WriteReplyCells(FlexGrid& grid, int r, const frame_log::RowTexts& row, bool functionCodeRed) {
    WriteLogCells(grid, r, row);
    if (!functionCodeRed) return;
    grid.setRowCol(r, kFunctionCodeCol);
    grid.setCellBackColor(r, kFunctionCodeCol, kExceptionColor);
}

void WriteReplyRow(FlexGrid& grid, int r, const QByteArray& reply, bool zeroFill) {
    FrameLogModel& log = LogOf(grid);
    const int cols = frame_log::ReplyLogColumns(grid.cols(), reply);
    if (cols != grid.cols()) grid.setCols(cols);
    StartRow(grid, r);
    const QByteArray bytes = frame_log::ReplyHeaderBytes(reply, zeroFill);
    log.WriteFrame(r, bytes, frame_log::ReplyHeaderFields(bytes).fields);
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
    // Logged rows come with their height.
    grid.setDefaultRowHeightTwips(kLogRowHeight);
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
      fc3Response_(FC3_ResponseFlexGrid) {
    for (FlexGrid* grid : {&fc16Request_, &fc16Response_, &fc3Request_, &fc3Response_})
        LogOf(*grid);
}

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
    FrameLogModel& log = LogOf(grid);
    frame_log::RowFields row = frame_log::RequestRowFields(functionCode, frame);
    HeadRegisters(grid, log, row.registers);
    log.WriteFrame(r, frame, std::move(row.fields));
    KeepRowInView(
        grid, functionCode == 16 ? frame_log::LogKind::FC16Request : frame_log::LogKind::FC3Request,
        r);
}
