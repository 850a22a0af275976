// The four frame logs: FC16_RequestFlexGrid, FC16_ResponseFlexGrid,
// FC3_RequestFlexGrid and FC3_ResponseFlexGrid (tab "Write Multiple
// Register" and "Read Holding Register"). Each frame takes one row below the
// header row, in the row of its counter (lCounterFC16, lCounterFC3: rows 1 to
// 1000 in turn), so that a request and its reply share a row number in their
// two grids. A frame written into a row that held an earlier one (the
// counters came round) shows nothing of it: no cell text, no colour.
//
// Cell texts: column 0 the row number in decimal; a one-byte field two
// upper-case hexadecimal digits ("0A"); a two-byte field the high byte's two
// digits, two blanks and the low byte's two digits ("00  1F").
//
// The frame_log functions are pure: a frame in, the fields or texts of its
// row and the grid's new size out.
//
// Each log grid shows a FrameLogModel (FrameLogs puts one into each grid):
// the frames' bytes in the rows of their counters, the texts of a row made
// from them only when the row is drawn or read. FrameLogs and the
// Write/Keep functions below are the logs' only writers.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class FlexGrid;

namespace frame_log {

// A one-byte field: "0A".
QString ByteText(uint8_t value);
// A two-byte field: "00  1F".
QString WordText(uint16_t value);
// The header of register column n: "Reg. 1", "Reg. 2" ...
QString RegisterHeader(int n);

// One cell of a log row.
struct Cell {
    int col;
    QString text;
    bool operator==(const Cell&) const = default;
};

// A register column of a log row: its column and register number.
struct RegisterColumn {
    int col;
    int number;
    bool operator==(const RegisterColumn&) const = default;
};

// A field of a frame that a log row shows: its column, its first byte and
// its size (1 or 2 bytes).
struct FieldCell {
    int col;
    int at;
    int size;
    bool operator==(const FieldCell&) const = default;
};

// The fields of one log row after column 0, as far as the frame holds them.
struct RowFields {
    std::vector<FieldCell> fields;
    // The columns that hold register values, to be headed "Reg. " + number.
    std::vector<RegisterColumn> registers;
    // False when the frame ended before a field the row takes from it; the
    // row stops at that field.
    bool complete = true;
};

// The texts of one log row after column 0, as far as the frame holds them.
struct RowTexts {
    std::vector<Cell> cells;
    // The columns that hold register values, to be headed "Reg. " + number.
    std::vector<RegisterColumn> registers;
    // False when the frame ended before a field the row takes from it; the
    // row stops at that field.
    bool complete = true;
};

// The text of a field of a frame (size 1 or 2 bytes from byte at); the
// empty text when the frame does not hold it.
QString FieldText(const QByteArray& frame, int at, int size);

// The texts of a row's fields.
RowTexts TextsOf(const RowFields& row, const QByteArray& frame);

// The request row of a frame just sent: transaction id, protocol id, length,
// unit id, function code, first register and number of registers in columns
// 1 to 7; function code 16 also the byte count in column 8 and the register
// values from column 9 on ("Reg. 1"), for bytes 13, 15 ... up to the length
// field + 5.
RowFields RequestRowFields(uint8_t functionCode, const QByteArray& frame);
RowTexts RequestRowTexts(uint8_t functionCode, const QByteArray& frame);

// The bytes a reply row is read from: the reply, with zeroFill (the abort
// mode) the bytes of its header that are missing read as 0.
QByteArray ReplyHeaderBytes(const QByteArray& reply, bool zeroFill);

// Columns 1 to 4 of a reply row: transaction id, protocol id, length and
// unit id, of the bytes ReplyHeaderBytes gives; the row stops at the first
// missing field.
RowFields ReplyHeaderFields(const QByteArray& bytes);
RowTexts ReplyHeaderTexts(const QByteArray& reply, bool zeroFill);

// Appends one field of a frame, size 1 or 2 bytes from byte at, as the cell
// of column col; false, and the row marked incomplete, when the frame does
// not hold it.
bool AppendField(RowTexts& row, const QByteArray& frame, int at, int size, int col);

// The register values of a frame from byte firstByte on, two bytes each, up
// to byte lastByte (the last register starts there or before): register n in
// column firstCol + n - 1. Appended to row; a register cut off by the end of
// the frame ends the row.
void AppendRegisterTexts(RowTexts& row, const QByteArray& frame, int firstByte, int firstCol,
                         int lastByte);

// The length field the grid's columns follow: the frame's length field, but
// no more than the bytes that followed the header (received bytes - 6), and
// not below 0.
int UsableLength(const QByteArray& frame);

// Column count of the function-code-16 request log after a request: grown
// to the length / 2 + 8, rounded with halves to the even neighbour, when
// that is more than it has. The function-code-3 request log keeps its
// columns.
int RequestLogColumns(uint8_t functionCode, int cols, const QByteArray& frame);

// Column count of a reply log after a reply: with fewer columns than the
// length + 6, the length / 2 + 8, rounded as above (so a reply log can also
// become narrower); otherwise unchanged.
int ReplyLogColumns(int cols, const QByteArray& reply);

// The row count a log needs for row r: at least r + 3.
int LogRows(int rows, int r);

// Which log a row is kept in view in.
enum class LogKind { FC16Request, FC3Request, Reply };

// The top row that keeps row r in view, when row r + 1 is not in view;
// visibleRows is the number of rows the grid shows. Function-code-16
// request log: with k = 2 while it has fewer than 15 columns and 3
// otherwise, r - (9 - k) once r >= visibleRows - k, else 1. The other logs:
// 1 while r < visibleRows - 3, else r - 6. Always within 1 to rows - 1.
int TopRowInView(LogKind kind, int r, int visibleRows, int cols, int rows);

}  // namespace frame_log

// ---- Writing the rows -------------------------------------------------------------------

// Writes a row's cells into row r of a log grid (cells beyond the grid are
// skipped) and heads its register columns that are not headed with their
// number yet ("Reg. n", centred, 680 twips wide).
void WriteLogCells(FlexGrid& grid, int r, const frame_log::RowTexts& row);

// The rest of a reply row after its first steps: its cells as
// WriteLogCells writes them; with functionCodeRed (an exception reply) the
// function-code cell (r, 5) becomes the grid's current cell, red until the
// next frame written into the row.
void WriteReplyCells(FlexGrid& grid, int r, const frame_log::RowTexts& row, bool functionCodeRed);

// The first steps of a reply row in row r, which they start anew: the grid
// grown to r + 3 rows and to the reply's columns, row height 200, the row
// number, then transaction id, protocol id, length and unit id (zeroFill:
// missing bytes read as 0).
void WriteReplyRow(FlexGrid& grid, int r, const QByteArray& reply, bool zeroFill);

// Scrolls the grid so that row r stays in view, when row r + 1 is not.
void KeepRowInView(FlexGrid& grid, frame_log::LogKind kind, int r);

class FrameLogs {
  public:
    // Each grid is given a log of its own to show (a FrameLogModel).
    FrameLogs(FlexGrid& FC16_RequestFlexGrid, FlexGrid& FC16_ResponseFlexGrid,
              FlexGrid& FC3_RequestFlexGrid, FlexGrid& FC3_ResponseFlexGrid);

    // Two rows each, the header row with the columns "No.", "TxID", "PID",
    // "Fld L.", "UID", "FC" and the log's own, centred, at their widths.
    void HeadColumns();

    // The request row of the frame just sent (function code 16 or 3) in row
    // r of its request log, written anew: rows and columns grown as needed,
    // row height 200, the row number and the frame's fields, and the row
    // kept in view. Row 0, the header row, is never written.
    void LogRequestRow(uint8_t functionCode, int32_t r, const QByteArray& frame);

  private:
    FlexGrid& fc16Request_;
    FlexGrid& fc16Response_;
    FlexGrid& fc3Request_;
    FlexGrid& fc3Response_;
};
