// The frame logs: the pure row texts, column and row growth and the scroll
// rule, then the request rows in real grids.
#include "main_window/frame_logs.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QSignalSpy>
#include <vector>

#include "platform/flex_grid/flex_grid.h"
#include "platform/twips.h"

using frame_log::Cell;
using frame_log::LogKind;
using frame_log::RegisterColumn;
using frame_log::RowTexts;

namespace {

// Each int becomes one byte, so every value must lie in 0 to 255; two-byte fields are passed as
// their high and low byte, high first.
QByteArray Bytes(std::initializer_list<int> bytes) {
    QByteArray b;
    for (int v : bytes) b.append(static_cast<char>(v));
    return b;
}

// A function-code-16 request of n registers 0x0101, 0x0202 ...
QByteArray Fc16Request(int n) {
    // The length field counts the unit id, function code, start address, register count and byte
    // count (7 bytes) plus two bytes per register: n = 2 gives 11, shown as "00  0B".
    const int length = 7 + 2 * n;
    // Transaction id 0x000A, protocol 0, the length, unit 1, function code 0x10, start address
    // 0x1F40, then the register count as a single low byte (so n must stay below 256) and the byte
    // count 2n.
    QByteArray f =
        Bytes({0x00, 0x0A, 0, 0, length >> 8, length & 0xFF, 1, 0x10, 0x1F, 0x40, 0, n, 2 * n});
    // Register i is the byte i twice, so register 12 reads "0C  0C".
    for (int i = 1; i <= n; ++i) f += Bytes({i, i});
    return f;
}

// Prefixing each text with its column makes a failing comparison show where a cell landed, not
// just what it holds.
std::vector<QString> Texts(const RowTexts& row) {
    std::vector<QString> texts;
    for (const Cell& c : row.cells) texts.push_back(QString::number(c.col) + ":" + c.text);
    return texts;
}

}  // namespace

// One byte shows as two uppercase hex digits; a word shows its high byte, two blanks, then its low
// byte, with leading zeros kept.
TEST(FrameLogTexts, OneAndTwoByteFields) {
    struct Case {
        int value;
        bool word;
        const char* text;
    };
    const Case cases[] = {
        {0x0A, false, "0A"},      {0x00, false, "00"},      {0xFF, false, "FF"},
        {0x001F, true, "00  1F"}, {0x1F40, true, "1F  40"}, {0xFFFF, true, "FF  FF"},
        {0x0000, true, "00  00"},
    };
    for (const Case& c : cases) {
        const QString text = c.word ? frame_log::WordText(static_cast<uint16_t>(c.value))
                                    : frame_log::ByteText(static_cast<uint8_t>(c.value));
        EXPECT_EQ(text, c.text) << c.value;
    }
    EXPECT_EQ(frame_log::RegisterHeader(12), "Reg. 12");
}

// Columns 1 to 8 hold the eight request fields in frame order, two-byte fields as words, and each
// register takes one further column from 9.
TEST(FrameLogTexts, Fc16RequestRowShowsEveryFieldAndEachRegister) {
    const RowTexts row = frame_log::RequestRowTexts(16, Fc16Request(2));
    EXPECT_TRUE(row.complete);
    EXPECT_EQ(Texts(row),
              (std::vector<QString>{"1:00  0A", "2:00  00", "3:00  0B", "4:01", "5:10", "6:1F  40",
                                    "7:00  02", "8:04", "9:01  01", "10:02  02"}));
    // Each entry pairs a grid column with the register's number counted from 1.
    EXPECT_EQ(row.registers, (std::vector<RegisterColumn>{{9, 1}, {10, 2}}));
}

// The FC3 request ends at its register count 0x0018; with no byte count or register data there are
// no register columns.
TEST(FrameLogTexts, Fc3RequestRowStopsAtTheRegisterCount) {
    const QByteArray read = Bytes({0, 7, 0, 0, 0, 6, 2, 3, 0, 0x5A, 0, 0x18});
    const RowTexts row = frame_log::RequestRowTexts(3, read);
    EXPECT_TRUE(row.complete);
    EXPECT_EQ(Texts(row), (std::vector<QString>{"1:00  07", "2:00  00", "3:00  06", "4:02", "5:03",
                                                "6:00  5A", "7:00  18"}));
    EXPECT_TRUE(row.registers.empty());
}

TEST(FrameLogTexts, AFrameShorterThanItsFieldsEndsTheRowAtTheMissingField) {
    struct Case {
        const char* name;
        QByteArray frame;
        size_t cells;
        size_t registers;
    };
    const QByteArray twoRegisters = Fc16Request(2);
    // left(5) keeps the transaction id and protocol but only half the length; left(12) ends just
    // before the byte count; left(16) holds register 1 and one byte of register 2, so the cut
    // register gets no cell.
    const Case cases[] = {
        {"empty", {}, 0, 0},
        {"half a length field", twoRegisters.left(5), 2, 0},
        {"no byte count", twoRegisters.left(12), 7, 0},
        {"second register cut", twoRegisters.left(16), 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowTexts row = frame_log::RequestRowTexts(16, c.frame);
        EXPECT_FALSE(row.complete);
        EXPECT_EQ(row.cells.size(), c.cells);
        EXPECT_EQ(row.registers.size(), c.registers);
    }
}

// Without zero fill the row ends at the first field the bytes don't cover; with it, missing bytes
// read as zero, the row holds the four header fields (transaction id, protocol, length, unit) and
// counts as complete.
TEST(FrameLogTexts, ReplyHeaderStopsOrReadsMissingBytesAsZero) {
    const QByteArray three = Bytes({0x01, 0x02, 0x00});
    const RowTexts stops = frame_log::ReplyHeaderTexts(three, false);
    EXPECT_FALSE(stops.complete);
    EXPECT_EQ(Texts(stops), (std::vector<QString>{"1:01  02"}));

    const RowTexts zeros = frame_log::ReplyHeaderTexts(three, true);
    EXPECT_TRUE(zeros.complete);
    EXPECT_EQ(Texts(zeros), (std::vector<QString>{"1:01  02", "2:00  00", "3:00  00", "4:00"}));
}

// The length field 7 + 2n is always odd, so half of it plus 8 always ends in .5 and the rounding
// goes to whichever neighbour is even.
TEST(FrameLogColumns, TheFc16RequestLogGrowsToHalfTheLengthPlus8RoundedToEven) {
    struct Case {
        int registers;  // length field 7 + 2n
        int cols;       // before
        int expected;
    };
    const Case cases[] = {
        {12, 10, 24},  // 31 / 2 + 8 = 23.5: the even 24
        {11, 10, 22},  // 29 / 2 + 8 = 22.5: the even 22
        {1, 10, 12},   // 9 / 2 + 8 = 12.5: 12
        {2, 10, 14},   // 11 / 2 + 8 = 13.5: 14
        {1, 30, 30},   // never narrower
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registers);
        EXPECT_EQ(frame_log::RequestLogColumns(16, c.cols, Fc16Request(c.registers)), c.expected);
    }
    // The function-code-3 request log keeps its columns.
    EXPECT_EQ(frame_log::RequestLogColumns(3, 8, Fc16Request(12)), 8);
}

// Unlike the request log, the reply log can become narrower (34 to 26 here), a length field far
// beyond the bytes received is bounded by them (20 bytes give 15), and a frame too short for its
// length field leaves the columns as they are.
TEST(FrameLogColumns, TheReplyLogFollowsTheLiteralRuleAndTheReceivedBytes) {
    const auto reply = [](int lengthField, int received) {
        QByteArray r = Bytes({0, 1, 0, 0, lengthField >> 8, lengthField & 0xFF, 1, 3});
        r.resize(received, '\0');
        return r;
    };
    struct Case {
        const char* name;
        int cols;
        QByteArray reply;
        int expected;
    };
    // The exception reply's length 3 gives 3 / 2 + 8 = 9.5, rounded to the even 10; the normal
    // reply's length 6 gives exactly 11.
    const Case cases[] = {
        {"FC16 normal reply, 12 bytes", 8, reply(6, 12), 11},
        {"FC16 exception reply, 9 bytes", 8, reply(3, 9), 10},
        {"exception reply to 9 columns stays", 9, reply(3, 9), 9},
        {"24 registers", 8, reply(51, 57), 34},
        {"then 16 registers: narrower", 34, reply(35, 41), 26},
        {"16 registers to a grid wide enough", 41, reply(35, 41), 41},
        {"length 65535, 20 bytes received", 8, reply(65535, 20), 15},
        {"length 65535, 8 bytes received", 8, reply(65535, 8), 8},
        {"length field cut off", 8, Bytes({0, 1, 0}), 8},
        {"length 0 to a narrow grid", 5, reply(0, 8), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frame_log::ReplyLogColumns(c.cols, c.reply), c.expected);
    }
}

// The result is the larger of the current row count and the written row plus 3, so a log never
// shrinks here.
TEST(FrameLogRows, AtLeastThreeMoreRowsThanTheRowWritten) {
    EXPECT_EQ(frame_log::LogRows(2, 1), 4);
    EXPECT_EQ(frame_log::LogRows(2, 1000), 1003);
    EXPECT_EQ(frame_log::LogRows(1003, 1), 1003);
}

// Per the cases, with 10 visible rows the top row is r minus 7 for an FC16 request log of 12
// columns and r minus 6 for 24 columns, an FC3 request log or a reply log; a result below 1
// becomes 1 and one beyond rows - 1 becomes rows - 1 (1000 - 6 = 994 becomes 989).
TEST(FrameLogScroll, TheTopRowFollowsTheRuleWithinOneToRowsMinusOne) {
    struct Case {
        LogKind kind;
        int r;
        int visible;
        int cols;
        int rows;
        int top;
    };
    const Case cases[] = {
        {LogKind::FC16Request, 20, 10, 12, 23, 13},  // k = 2: r - 7
        {LogKind::FC16Request, 20, 10, 24, 23, 14},  // k = 3: r - 6
        {LogKind::FC16Request, 7, 10, 12, 10, 1},    // r < v - k
        {LogKind::FC16Request, 8, 10, 12, 11, 1},    // r - 7 = 1
        {LogKind::FC16Request, 3, 4, 12, 6, 1},      // r - 7 below 1: clamped
        {LogKind::FC3Request, 6, 10, 8, 9, 1},       // r < v - 3
        {LogKind::FC3Request, 7, 10, 8, 10, 1},      // r - 6
        {LogKind::Reply, 100, 10, 8, 103, 94},
        {LogKind::Reply, 2, 0, 8, 5, 1},          // nothing visible: clamped
        {LogKind::Reply, 1000, 10, 8, 990, 989},  // never beyond rows - 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(frame_log::TopRowInView(c.kind, c.r, c.visible, c.cols, c.rows), c.top);
    }
}

// ---- Request rows in real grids -------------------------------------------------------

namespace {

// Builds the four logs with 2 rows each, the FC16 request log 10 columns wide and the others 8,
// and heads their columns once, so row 0 carries the headers ("TxID" in column 1) before any row
// is logged.
struct Logs {
    Logs()
        : fc16Request(2, 10, 1, 0),
          fc16Response(2, 8, 1, 0),
          fc3Request(2, 8, 1, 0),
          fc3Response(2, 8, 1, 0),
          logs(fc16Request, fc16Response, fc3Request, fc3Response) {
        logs.HeadColumns();
    }
    // The grids are declared before logs, so they are built before FrameLogs receives them and
    // destroyed after it.
    FlexGrid fc16Request, fc16Response, fc3Request, fc3Response;
    FrameLogs logs;
};

}  // namespace

// One register gives the length 9, so 9 / 2 + 8 = 12.5 rounds to 12 columns; writing row 3 makes 3
// + 3 = 6 rows, and column 0 shows the counter.
TEST(FrameLogsGrid, ARequestRowTakesTheRowOfItsCounter) {
    Logs l;
    l.logs.LogRequestRow(16, 3, Fc16Request(1));
    FlexGrid& g = l.fc16Request;
    EXPECT_EQ(g.rows(), 6);
    EXPECT_EQ(g.cols(), 12);
    // The grid keeps sizes in pixels, so the expected twips take the same round trip through
    // pixels.
    EXPECT_EQ(g.rowHeightTwips(3), PixelsToTwips(TwipsToPixels(200)));
    // Columns 10 and 11 exist only because of the rounding; no register reaches them, so they stay
    // empty.
    const QStringList expected = {"3",      "00  0A", "00  00", "00  09", "01", "10",
                                  "1F  40", "00  01", "02",     "01  01", "",   ""};
    for (int c = 0; c < g.cols(); ++c) EXPECT_EQ(g.textMatrix(3, c), expected[c]) << c;
    // Rows 1 and 2 stay empty; the header row stays.
    EXPECT_EQ(g.textMatrix(1, 0), "");
    EXPECT_EQ(g.textMatrix(0, 1), "TxID");
}

// Twelve registers need columns 9 to 20; 31 / 2 + 8 rounds to 24 columns, and the spare columns 21
// to 23 stay unheaded.
TEST(FrameLogsGrid, TwelveRegistersHeadColumns10To20TheFirstTimeOnly) {
    Logs l;
    FlexGrid& g = l.fc16Request;
    l.logs.LogRequestRow(16, 1, Fc16Request(12));
    EXPECT_EQ(g.cols(), 24);
    // Column 9 keeps its header and its width of 600.
    EXPECT_EQ(g.textMatrix(0, 9), "Reg. 1");
    EXPECT_EQ(g.colWidthTwips(9), PixelsToTwips(TwipsToPixels(600)));
    const QStringList headers = {"Reg. 2", "Reg. 3", "Reg. 4",  "Reg. 5",  "Reg. 6", "Reg. 7",
                                 "Reg. 8", "Reg. 9", "Reg. 10", "Reg. 11", "Reg. 12"};
    const QStringList values = {"02  02", "03  03", "04  04", "05  05", "06  06", "07  07",
                                "08  08", "09  09", "0A  0A", "0B  0B", "0C  0C"};
    for (int c = 10; c <= 20; ++c) {
        EXPECT_EQ(g.textMatrix(0, c), headers[c - 10]) << c;
        EXPECT_EQ(g.colWidthTwips(c), PixelsToTwips(TwipsToPixels(680))) << c;
        EXPECT_EQ(g.colAlignment(c), Qt::AlignCenter) << c;
        EXPECT_EQ(g.textMatrix(1, c), values[c - 10]) << c;
    }
    EXPECT_EQ(g.textMatrix(0, 21), "");
    // A column headed already is left as it is.
    g.setColWidthTwips(15, 1500);
    // The second log of the same width finds column 15 headed and leaves its width alone, though
    // it still writes the cell.
    l.logs.LogRequestRow(16, 2, Fc16Request(12));
    EXPECT_EQ(g.colWidthTwips(15), PixelsToTwips(TwipsToPixels(1500)));
    EXPECT_EQ(g.textMatrix(2, 15), "07  07");
}

// Row 0 holds the headers, so a counter of 0 writes nothing and doesn't grow the grid; row 1000
// then gives 1003 rows, and the later row 1 keeps that count.
TEST(FrameLogsGrid, RowZeroIsNeverWrittenAndNoLogExceeds1003Rows) {
    Logs l;
    l.logs.LogRequestRow(3, 0, Bytes({0, 1, 0, 0, 0, 6, 1, 3, 0, 90, 0, 16}));
    EXPECT_EQ(l.fc3Request.rows(), 2);
    EXPECT_EQ(l.fc3Request.textMatrix(0, 1), "TxID");
    l.logs.LogRequestRow(3, 1000, Bytes({0, 1, 0, 0, 0, 6, 1, 3, 0, 90, 0, 16}));
    l.logs.LogRequestRow(3, 1, Bytes({0, 2, 0, 0, 0, 6, 1, 3, 0, 90, 0, 16}));
    EXPECT_EQ(l.fc3Request.rows(), 1003);
    EXPECT_EQ(l.fc3Request.textMatrix(1, 1), "00  02");
    EXPECT_EQ(l.fc3Request.textMatrix(1000, 1), "00  01");
}

// A log grows by a row with each frame without inserting one; cut back to
// two rows, the rows it loses come back empty.
TEST(FrameLogsGrid, ALogGrowsWithoutInsertingRows) {
    Logs l;
    FlexGrid& g = l.fc16Request;
    // rowsInserted staying at 0 over 300 writes shows the log grows without the model reporting
    // inserted rows.
    QSignalSpy inserted(g.model(), &QAbstractItemModel::rowsInserted);
    for (int r = 1; r <= 300; ++r) l.logs.LogRequestRow(16, r, Fc16Request(1));
    EXPECT_EQ(g.rows(), 303);
    EXPECT_EQ(g.textMatrix(300, 0), "300");
    EXPECT_EQ(g.textMatrix(300, 9), "01  01");
    EXPECT_EQ(inserted.count(), 0);

    // HeadColumns cuts the log back to two rows; row 1 keeps the "1" from the loop above, while
    // the rows it drops come back empty when the grid grows to 8 for row 5.
    l.logs.HeadColumns();
    EXPECT_EQ(g.rows(), 2);
    l.logs.LogRequestRow(16, 5, Fc16Request(1));
    EXPECT_EQ(g.rows(), 8);
    EXPECT_EQ(g.textMatrix(5, 0), "5");
    EXPECT_EQ(g.textMatrix(1, 0), "1");
    for (int r : {2, 3, 4, 6, 7}) EXPECT_EQ(g.textMatrix(r, 0), "") << r;
    EXPECT_EQ(g.textMatrix(0, 1), "TxID");
    EXPECT_EQ(inserted.count(), 0);
}

TEST(FrameLogsGrid, AShortRequestIsLoggedAsFarAsItGoes) {
    Logs l;
    // The 15 bytes are the 13 header bytes and register 1; the length field still names three
    // registers, but column 10 gets neither a value nor a header.
    l.logs.LogRequestRow(16, 1, Fc16Request(3).left(15));
    FlexGrid& g = l.fc16Request;
    EXPECT_EQ(g.textMatrix(1, 9), "01  01");
    EXPECT_EQ(g.textMatrix(1, 10), "");
    EXPECT_EQ(g.textMatrix(0, 10), "");
}

// ---- A row the counter comes round to --------------------------------------------------

namespace {

// Columns 0 to 7 of row r.
QStringList Row(const FlexGrid& g, int r) {
    // Columns 0 to 7 are the counter, the four reply header fields and the three cells a reply
    // writes after them.
    QStringList texts;
    for (int c = 0; c <= 7; ++c) texts << g.textMatrix(r, c);
    return texts;
}

// A reply row as the reply handlers write it: its first steps, then its
// further cells, the function-code cell red for an exception reply.
struct LoggedReply {
    QByteArray bytes;
    // Passed to WriteReplyRow: when true, header bytes the reply lacks read as zero.
    bool zeroFill;
    std::vector<Cell> cells;
    // Whether WriteReplyCells colours the function-code cell in column 5 red.
    bool red;
};

// The header row goes first, then the further cells and the colour, as the reply handlers do; the
// test below checks that the pair leaves nothing of an earlier reply in the row.
void WriteReply(FlexGrid& g, int r, const LoggedReply& reply) {
    WriteReplyRow(g, r, reply.bytes, reply.zeroFill);
    RowTexts row;
    row.cells = reply.cells;
    WriteReplyCells(g, r, row, reply.red);
}

}  // namespace

// A reply written into a row that held an earlier one shows only itself:
// none of the earlier cells it does not reach, and not its red.
TEST(FrameLogsGrid, AReplyRowWrittenAnewShowsNothingOfTheReplyBefore) {
    // 0x90 is function code 16 with its high bit set, the Modbus exception form, and 4 is its
    // exception code; the length 3 covers unit, function code and that code.
    const LoggedReply exception = {
        Bytes({0, 7, 0, 0, 0, 3, 1, 0x90, 4}), false, {{5, "90"}, {6, "04"}}, true};
    // A normal FC16 reply echoes the start address 0x1F40 and the count of 2 registers, so its
    // length is 6.
    const LoggedReply normal = {Bytes({0, 8, 0, 0, 0, 6, 1, 0x10, 0x1F, 0x40, 0, 2}),
                                false,
                                {{5, "10"}, {6, "1F  40"}, {7, "00  02"}},
                                false};
    // An unanswered request: the header read from ten zero bytes, no more.
    const LoggedReply unanswered = {QByteArray(10, '\0'), false, {}, false};
    // Three bytes give only the transaction id; with no zero fill the row stops there, and columns
    // 2 to 7 that the exception wrote must come back empty.
    const LoggedReply cutShort = {Bytes({0, 9, 0}), false, {}, false};
    struct Case {
        const char* what;
        LoggedReply before;
        LoggedReply after;
        QStringList row;  // columns 0 to 7 after
        bool red;         // the function-code cell after
    };
    const Case cases[] = {
        {"unanswered after an exception",
         exception,
         unanswered,
         {"4", "00  00", "00  00", "00  00", "00", "", "", ""},
         false},
        {"unanswered after a normal reply",
         normal,
         unanswered,
         {"4", "00  00", "00  00", "00  00", "00", "", "", ""},
         false},
        {"an exception after a normal reply",
         normal,
         exception,
         {"4", "00  07", "00  00", "00  03", "01", "90", "04", ""},
         true},
        {"a normal reply after an exception",
         exception,
         normal,
         {"4", "00  08", "00  00", "00  06", "01", "10", "1F  40", "00  02"},
         false},
        {"a header cut short after an exception",
         exception,
         cutShort,
         {"4", "00  09", "", "", "", "", "", ""},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Logs l;
        FlexGrid& g = l.fc16Response;
        WriteReply(g, 4, c.before);
        WriteReply(g, 4, c.after);
        EXPECT_EQ(Row(g, 4), c.row);
        // An invalid background role means the earlier red is removed, not painted over in another
        // colour; the red case must be exactly 255, 0, 0.
        EXPECT_EQ(g.model()->index(4, 5).data(Qt::BackgroundRole).isValid(), c.red);
        EXPECT_EQ(g.cellBackColor(4, 5) == QColor(255, 0, 0), c.red);
    }
}

TEST(FrameLogsGrid, AShorterRequestRowShowsNothingOfTheLongerOneBefore) {
    Logs l;
    FlexGrid& g = l.fc16Request;
    l.logs.LogRequestRow(16, 4, Fc16Request(3));
    ASSERT_EQ(g.textMatrix(4, 11), "03  03");
    // One register would give 12 columns, but the log doesn't narrow from the 14 that three
    // registers gave (13 / 2 + 8 = 14.5, rounded to 14), so columns 10 to 13 must be emptied.
    l.logs.LogRequestRow(16, 4, Fc16Request(1));
    const QStringList expected = {"4",      "00  0A", "00  00", "00  09", "01", "10", "1F  40",
                                  "00  01", "02",     "01  01", "",       "",   "",   ""};
    ASSERT_EQ(g.cols(), 14);
    for (int c = 0; c < g.cols(); ++c) EXPECT_EQ(g.textMatrix(4, c), expected[c]) << c;
}
