// Fuzz target: the frame-log row texts and the reply interpretation over
// replies as they come from the controller.
//
// Input: two bytes of situation (flags; log geometry, whose top bit also
// marks a reply missing in a batch run), then the frame. Properties: every cell holds a field the
// frame carries (one- and two-byte fields, consecutive from the frame's start, never more bytes
// than received); cell texts are in the log's formats; the logs grow only as far as the received
// bytes need and stay within their rows; in the abort mode only zeros and emptied register cells
// are written and nothing is shown; a message, a red cell, a read-back value or settings data come
// only with the replies that carry them; a reply missing in a batch run brings no invalid-reply
// message.
#include <QByteArray>
#include <QRegularExpression>
#include <algorithm>
#include <cstdint>

#include "fuzz_check.h"
#include "main_window/frame_logs.h"
#include "main_window/reply_handlers.h"

namespace {

bool IsByteText(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]{2}$"));
    return re.match(t).hasMatch();
}

bool IsWordText(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]{2}  [0-9A-F]{2}$"));
    return re.match(t).hasMatch();
}

// The bytes a row's cells stand for: 1 per one-byte field, 2 per two-byte
// field; empty cells stand for none.
int FieldBytes(const frame_log::RowTexts& row) {
    int bytes = 0;
    for (const frame_log::Cell& cell : row.cells) {
        if (cell.text.isEmpty()) continue;
        FUZZ_CHECK(IsByteText(cell.text) || IsWordText(cell.text),
                   "a cell is a one- or two-byte field");
        bytes += IsByteText(cell.text) ? 1 : 2;
    }
    return bytes;
}

// Columns strictly ascending, each register column with its cell.
void CheckRowShape(const frame_log::RowTexts& row, int firstCol) {
    int last = firstCol - 1;
    for (const frame_log::Cell& cell : row.cells) {
        FUZZ_CHECK(cell.col > last, "cells in ascending columns");
        last = cell.col;
    }
    int n = 0;
    for (const frame_log::RegisterColumn& reg : row.registers) {
        FUZZ_CHECK(reg.number == ++n, "registers numbered from 1");
        bool found = false;
        for (const frame_log::Cell& cell : row.cells) found |= cell.col == reg.col;
        FUZZ_CHECK(found, "a register column has its cell");
    }
}

void CheckOutcome(const ReplyOutcome& out, const QByteArray& frame, const ReplySituation& s,
                  bool logged) {
    const int size = static_cast<int>(frame.size());
    CheckRowShape(out.row, 5);
    if (!logged) FUZZ_CHECK(out.row.cells.empty(), "function code 4 logs nothing");
    if (s.abort) {
        FUZZ_CHECK(!out.message && !out.batchError && !out.filterStatus &&
                       out.readBack == ReadBackValue::None && !out.batchEnd,
                   "the abort mode interprets nothing");
        for (const frame_log::Cell& cell : out.row.cells) {
            if (cell.col <= 6) {
                FUZZ_CHECK(IsByteText(cell.text) || IsWordText(cell.text),
                           "abort cells 5 and 6 are fields");
            } else {
                FUZZ_CHECK(cell.text.isEmpty() && cell.col <= 30,
                           "abort empties register cells only");
            }
        }
        return;
    }
    // The cells come from byte 7 (the function code) on.
    FUZZ_CHECK(FieldBytes(out.row) <= std::max(0, size - 7),
               "no more cells than the bytes received");
    for (const frame_log::Cell& cell : out.row.cells)
        FUZZ_CHECK(cell.col <= size / 2 + 9, "a cell within the columns the reply needs");
    const int functionCode = size > 7 ? static_cast<uint8_t>(frame[7]) : -1;
    const bool exception = functionCode >= 0x80;
    if (out.functionCodeRed || out.batchError)
        FUZZ_CHECK(exception, "red and batch error: exceptions");
    if (out.readBack != ReadBackValue::None) {
        bool number = false;
        out.readBackText.toLongLong(&number);
        FUZZ_CHECK(number, "a read-back value is a decimal number");
        FUZZ_CHECK(size >= 11, "a read-back value the reply carries");
    }
    if (out.filterRange || out.networkSettings)
        FUZZ_CHECK(s.settingStartAddress != 0, "settings data answers a settings read");
    if (out.message) FUZZ_CHECK(!out.message->isEmpty(), "a message has its text");
    if (s.unanswered && out.message)
        FUZZ_CHECK(exception, "a reply that never came brings no invalid-reply message");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t flags = data[0];
    static const int16_t kPending[] = {0, 20, 24, 25};
    static const char* const kTree[] = {"READ_VAR", "READ_bVAR", "GET_RINT_STATE", "GET_CV"};
    const QByteArray frame(reinterpret_cast<const char*>(data + 2),
                           static_cast<qsizetype>(size - 2));
    const int received = static_cast<int>(frame.size());

    // Row texts.
    for (uint8_t functionCode : {uint8_t{16}, uint8_t{3}}) {
        const frame_log::RowTexts request = frame_log::RequestRowTexts(functionCode, frame);
        CheckRowShape(request, 1);
        FUZZ_CHECK(FieldBytes(request) <= received, "a request row holds only received bytes");
    }
    const frame_log::RowTexts header = frame_log::ReplyHeaderTexts(frame, false);
    FUZZ_CHECK(FieldBytes(header) <= received, "a reply header holds only received bytes");
    FUZZ_CHECK(header.complete == (received >= 7), "the header is whole when its 7 bytes came");
    const frame_log::RowTexts zeros = frame_log::ReplyHeaderTexts(frame, true);
    FUZZ_CHECK(zeros.complete && zeros.cells.size() == 4, "zero-filled headers are whole");

    // Growth.
    const int cols = 1 + data[1] % 64;
    const int usable = frame_log::UsableLength(frame);
    FUZZ_CHECK(usable >= 0 && usable <= std::max(0, received - 6),
               "usable length within the bytes");
    const int replyCols = frame_log::ReplyLogColumns(cols, frame);
    FUZZ_CHECK(replyCols == cols || replyCols <= received / 2 + 9,
               "reply log grows only as bytes need");
    const int requestCols = frame_log::RequestLogColumns(16, cols, frame);
    FUZZ_CHECK(requestCols >= cols && (requestCols == cols || requestCols <= received / 2 + 9),
               "request log grows only as bytes need");
    const int r = 1 + (received * 7 + data[1]) % 1000;
    const int rows = frame_log::LogRows(2, r);
    FUZZ_CHECK(rows <= 1003, "no log beyond 1003 rows");
    for (auto kind : {frame_log::LogKind::FC16Request, frame_log::LogKind::FC3Request,
                      frame_log::LogKind::Reply}) {
        const int top = frame_log::TopRowInView(kind, r, data[1] % 40, replyCols, rows);
        FUZZ_CHECK(top >= 1 && top <= rows - 1, "top row within 1 to rows - 1");
    }

    // Interpretation.
    ReplySituation s;
    s.abort = flags & 0x01;
    s.batchRun = flags & 0x02;
    s.sendButton = flags & 0x04;
    s.getVelocity = flags & 0x08;
    s.settingStartAddress = kPending[(flags >> 4) & 3];
    s.unanswered = data[1] & 0x80;
    s.treeString = QString::fromLatin1(kTree[(flags >> 6) & 3]);
    s.rowCommand = s.treeString;
    s.panelCard = s.rowCard = QStringLiteral("1");
    CheckOutcome(InterpretFC16Reply(frame, s), frame, s, true);
    CheckOutcome(InterpretFC3Reply(frame, s), frame, s, true);
    CheckOutcome(InterpretFC4Reply(frame, s), frame, s, false);
    return 0;
}
