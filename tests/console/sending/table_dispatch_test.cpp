// The command-table road against the fake controller: each row goes out as
// its command frame, its read or its device-library call, with every cell
// read from the dispatched row; refused rows show their message and the next
// row is still sent.
#include "sending/table_dispatch.h"

#include <bit>

#include "dispatch_fixture.h"
#include "sending/machine_data.h"

using namespace dispatch_test;

namespace {

// A row elsewhere in the table that the active cell, the highlighted row and
// the grid's current row point at: nothing of it may be sent.
constexpr int kOtherRow = 20;

// Adds two helpers to the dispatch fixture: one fills a decoy row and points every row cursor at
// it, the other dispatches a row by number and keeps only its outcome.
class TableRows : public DispatchTest {
  protected:
    // Points every other notion of "the row" at kOtherRow, which holds row.
    void PointElsewhere(const QStringList& row) {
        // The decoy holds a valid SET_V. The row cursor, the highlighted row and the grid's
        // current cell all point at it. A dispatch that read any of these instead of the row
        // number it was given would send the decoy's frame, and the byte comparisons would fail.
        SetRow(kOtherRow, row);
        w->RowPosition = kOtherRow;
        w->Table->HighlightedRow = kOtherRow;
        Grid().setRowCol(kOtherRow, 1);
    }
    // DispatchTableRowCommand takes an int16_t row. Every value these tests pass, from -1 to 31,
    // fits unchanged.
    RowDispatch Dispatch(int r) {
        return DispatchTableRowCommand(w->Roads(), static_cast<int16_t>(r)).dispatch;
    }
};

TEST_F(TableRows, SetVOfCardOneWithTransactionIdOneIsTheLibrarysLayout) {
    Connect();
    // No request has gone out since Connect, so this row carries transaction id 1. That lets the
    // whole frame, id included, be written out literally.
    ASSERT_TRUE(fake.Requests().empty());  // the first request: transaction id 1
    SetRow(1, {"SET_V", "1", "X", "1000"});
    EXPECT_EQ(Dispatch(1), RowDispatch::Sent);
    // After id 00 01 comes protocol 00 00 and length 0F (15 = unit 01 plus a 14-byte PDU). Then
    // function 10 writes to register 1F 40 (8000) with 4 registers in 8 bytes: command 0A 48, axis
    // X as 00 01, and 1000 as 00 00 03 E8.
    EXPECT_EQ(Request(1), Hex("00 01 00 00 00 0F 01 10 1F 40 00 04 08 0A 48 00 01 00 00 03 E8"));
    EXPECT_TRUE(ReplyLogged(1));  // FC16_Send waited for the reply
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TableRows, RowFramesFollowTheCatalogueWidthsByteForByte) {
    struct Case {
        const char* what;
        QStringList row;
        const char* afterId;  // the frame from byte 2 on
    };
    // Worked example, SET_SLMT: code 0A 12, X as one register 00 01, -1 as two registers FF FF FF
    // FF, 5 as 00 00 00 05, and the last -1 as one register FF FF. That makes 7 registers (0E = 14
    // bytes) and length 0x15 = 21. LINE_SCAN_OFFSET2 builds the same frame whether column 14 holds
    // 99 or nothing, so that cell is never sent. An empty card goes as unit 00, "2abc" as unit 02,
    // and WRITE_MD's 2.5 appears as 00 00 00 02.
    const Case cases[] = {
        {"no parameter", {"RESET_CARD", "1"}, "00 00 00 09 01 10 1F 40 00 01 02 0A 0A"},
        {"ISR_CLOSE takes MP_CLOSE's code",
         {"ISR_CLOSE", "1"},
         "00 00 00 09 01 10 1F 40 00 01 02 0A CA"},
        {"-1 in one- and two-register columns",
         {"SET_SLMT", "1", "X", "-1", "5", "-1"},
         "00 00 00 15 01 10 1F 40 00 07 0E 0A 12 00 01 FF FF FF FF 00 00 00 05 FF FF"},
        {"comparison operator",
         {"MP_IF", "1", "7", "<=", "5"},
         "00 00 00 13 01 10 1F 40 00 06 0C 0A D7 00 00 00 07 3C 3D 00 00 00 05"},
        {"columns 3 to 14",
         {"RECTANGLE", "1", "X", "Y", "1", "2", "3", "100", "200", "300", "400", "500", "600",
          "-1"},
         "00 00 00 2F 01 10 1F 40 00 14 28 0A 78 00 01 00 02 00 01 00 02 00 03 00 00 00 64 00 00 "
         "00 C8 00 00 01 2C 00 00 01 90 00 00 01 F4 00 00 02 58 FF FF FF FF"},
        {"column 14 filled",
         {"LINE_SCAN_OFFSET2", "1", "1000", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
          "99"},
         "00 00 00 21 01 10 1F 40 00 0D 1A 0A 93 00 00 03 E8 00 01 00 02 00 03 00 04 00 05 00 06 "
         "00 07 00 08 00 09 00 0A"},
        {"column 14 empty",
         {"LINE_SCAN_OFFSET2", "1", "1000", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", ""},
         "00 00 00 21 01 10 1F 40 00 0D 1A 0A 93 00 00 03 E8 00 01 00 02 00 03 00 04 00 05 00 06 "
         "00 07 00 08 00 09 00 0A"},
        {"empty card and parameter",
         {"SET_V", "", "", "1000"},
         "00 00 00 0F 00 10 1F 40 00 04 08 0A 48 00 00 00 00 03 E8"},
        {"card as a leading number",
         {"SET_V", "2abc", "U", "1"},
         "00 00 00 0F 02 10 1F 40 00 04 08 0A 48 00 08 00 00 00 01"},
        {"WRITE_MD up to 1023 to the row's card",
         {"WRITE_MD", "2", "1023", "5", "2.5"},
         "00 00 00 15 02 10 1F 40 00 07 0E 0A 27 00 00 03 FF 00 00 00 05 00 00 00 02"},
        {"WRITE_MD with empty fields",
         {"WRITE_MD", "1", "", "", ""},
         "00 00 00 15 01 10 1F 40 00 07 0E 0A 27 00 00 00 00 00 00 00 00 00 00 00 00"},
    };
    Connect();
    // Every case goes to row 3 while all other row pointers sit on a SET_V for card 2, axis Y,
    // value 7. None of the expected frames contains that row.
    PointElsewhere({"SET_V", "2", "Y", "7"});
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetRow(3, c.row);
        // The expected id is read before the dispatch, so the check holds however many requests
        // went out in earlier cases.
        const uint16_t id = NextId();
        EXPECT_EQ(Dispatch(3), RowDispatch::Sent);
        // Each case adds exactly one request, so the n-th recorded request belongs to this case.
        const fake::Request request = RequestNo(++n);
        EXPECT_EQ(ToQ(request.bytes), Id(id) + Hex(c.afterId));
        EXPECT_EQ(request.connection, 1);  // the console's socket
        EXPECT_TRUE(ReplyLogged(id));
    }
    // No case showed a message, and the library never opened a second connection, even for
    // WRITE_MD rows.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(fake.AcceptedConnections(), 1);
}

TEST_F(TableRows, ColumnsBeyondTheGridReadAsEmpty) {
    Connect();
    // With only 14 grid columns, the shorter RECTANGLE row below has no value in its last
    // parameter column.
    Grid().setCols(14);
    SetRow(2,
           {"LINE_SCAN_OFFSET2", "1", "1000", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    SetRow(3,
           {"RECTANGLE", "1", "X", "Y", "1", "2", "3", "100", "200", "300", "400", "500", "600"});
    EXPECT_EQ(Dispatch(2), RowDispatch::Sent);
    EXPECT_EQ(Request(1), Hex("00 01 00 00 00 21 01 10 1F 40 00 0D 1A 0A 93 00 00 03 E8 00 01 00 "
                              "02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00 0A"));
    EXPECT_EQ(Dispatch(3), RowDispatch::Sent);
    // RECTANGLE's last two-register parameter, which was -1 (FF FF FF FF) in the longer case
    // above, now goes as 00 00 00 00. The LINE_SCAN_OFFSET2 frame is unchanged because it never
    // includes that column.
    EXPECT_EQ(Request(2), Hex("00 02 00 00 00 2F 01 10 1F 40 00 14 28 0A 78 00 01 00 02 00 01 00 "
                              "02 00 03 00 00 00 64 00 00 00 C8 00 00 01 2C 00 00 01 90 00 00 01 "
                              "F4 00 00 02 58 00 00 00 00"));
}

TEST_F(TableRows, ALineScanOffset2RowLaidOutByItsNameSendsItsElevenParameters) {
    Connect();
    Grid().setCols(3);
    w->RowPosition = 2;
    Grid().setTextMatrix(2, 1, "LINE_SCAN_OFFSET2");
    // The grid starts with three columns. InitialiseCommandRow must widen it to 14 so the row has
    // a cell for each parameter. The frame then has length 0x21 = 33 plus the 6 bytes before it,
    // giving 39 bytes: code plus 12 registers for the eleven parameters.
    w->InitialiseCommandRow("LINE_SCAN_OFFSET2");
    EXPECT_EQ(Grid().cols(), 14);
    EXPECT_EQ(Dispatch(2), RowDispatch::Sent);
    const QByteArray frame = Request(1);
    EXPECT_EQ(frame.size(), 39);
    EXPECT_EQ(frame.mid(2, 13), Hex("00 00 00 21 01 10 1F 40 00 0D 1A 0A 93"));
}

TEST_F(TableRows, ReadRowsTakeTheUnitFromTheCardBoxAndWaitForTheirReply) {
    struct Case {
        QStringList row;
        const char* afterId;
    };
    const Case cases[] = {
        {{"GET_CV", "2", "Z"}, "00 00 00 06 01 03 00 6E 00 02"},
        {{"GET_CA", "2", "X"}, "00 00 00 06 01 03 00 72 00 02"},
        {{"READ_bVAR", "2", "bVAR5"}, "00 00 00 06 01 03 00 85 00 01"},
        {{"READ_VAR", "2", "VAR7"}, "00 00 00 06 01 03 01 3A 00 02"},
        {{"GET_RINT_STATE", "2", "0"}, "00 00 00 06 01 04 00 00 00 01"},
        {{"GET_RINT_STATE", "2", "8"}, "00 00 00 06 01 04 00 3F 00 01"},
        {{"GET_RINT_STATE", "2", "3"}, "00 00 00 06 01 04 00 00 00 01"},
        {{"GET_RINT_STATE", "2", "128"}, "00 00 00 06 01 04 00 43 00 01"},
    };
    Connect();
    PointElsewhere({"READ_bVAR", "1", "bVAR1"});
    // The card box says 1 while every row says card 2, and every expected frame carries unit 01.
    // For these reads the unit comes from cmbCardNo, not from column 1.
    w->cmbCardNo->setText("1");
    w->RunBatchInProc = true;
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.row[0] + " " + c.row[2]).toStdString());
        SetRow(4, c.row);
        const uint16_t id = NextId();
        // The status panel is blanked first, so the "Response Arrived" text checked after the
        // dispatch can only come from this row's reply.
        w->StatusPanel(4)->setText("");
        EXPECT_EQ(Dispatch(4), RowDispatch::Sent);
        // The reply has come before the dispatch returned.
        EXPECT_EQ(Panel(4), "Send Status: Response Arrived");
        // GET_RINT_STATE reads one input register with function 04. READ_bVAR reads one holding
        // register and the others read two, all with function 03.
        EXPECT_EQ(Request(++n), Id(id) + Hex(c.afterId));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TableRows, RefusedRowsShowTheirMessageAndTheNextRowIsStillSent) {
    struct Case {
        const char* what;
        QStringList row;
        RowDispatch result;
        QStringList shown;
    };
    const Case cases[] = {
        {"empty name", {"", "1", "X", "1000"}, RowDispatch::Empty, {}},
        {"name outside the catalogue",
         {"CONTINUE_INTP_ARRAY", "1"},
         RowDispatch::Skipped,
         {"Wrong Command"}},
        {"name in lower case", {"set_v", "1", "X", "1"}, RowDispatch::Skipped, {"Wrong Command"}},
        {"card 256", {"SET_V", "256", "X", "1000"}, RowDispatch::Skipped, {"Wrong Card Number!"}},
        {"card -1", {"SET_V", "-1", "X", "1000"}, RowDispatch::Skipped, {"Wrong Card Number!"}},
        {"WRITE_MD MD abc",
         {"WRITE_MD", "1", "abc", "1", "2"},
         RowDispatch::ParameterRefused,
         {"A wrong parameter has been entered!"}},
        {"WRITE_MD float abc",
         {"WRITE_MD", "1", "2000", "1", "abc"},
         RowDispatch::ParameterRefused,
         {"A wrong parameter has been entered!"}},
        {"WRITE_MD long value the encoder refuses",
         {"WRITE_MD", "1", "5", "#", "2"},
         RowDispatch::ParameterRefused,
         {"A wrong parameter has been entered!"}},
        {"WRITE_MD card 256",
         {"WRITE_MD", "256", "5", "1", "2"},
         RowDispatch::Skipped,
         {"Wrong Card Number!"}},
        {"WRITE_MD card 256 above 1023",
         {"WRITE_MD", "256", "1500", "1", "2"},
         RowDispatch::Skipped,
         {"Wrong Card Number!"}},
        {"READ_MD MD abc",
         {"READ_MD", "1", "abc"},
         RowDispatch::ParameterRefused,
         {"A wrong parameter has been entered!"}},
        {"READ_MD card 256", {"READ_MD", "256", "5"}, RowDispatch::Skipped, {"Wrong Card Number!"}},
        {"READ_VAR of no variable",
         {"READ_VAR", "1", "VARx"},
         RowDispatch::ParameterRefused,
         {"A wrong parameter has been entered!"}},
        {"GET_CV of an axis the encoder refuses",
         {"GET_CV", "1", "#"},
         RowDispatch::ParameterRefused,
         {"A wrong parameter has been entered!"}},
        // A parameter the encoder refuses is never sent.
        {"parameter out of range",
         {"SET_V", "1", "X", "99999999999"},
         RowDispatch::ParameterRefused,
         {"A wrong parameter has been entered!"}},
        {"two refused parameters",
         {"SET_V", "1", "-x", "!"},
         RowDispatch::ParameterRefused,
         {"A Number should follow the Minus Sign!", "Wrong conditional operator (!=)"}},
    };
    Connect();
    w->cmbCardNo->setText("1");
    w->RunBatchInProc = true;
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages are cleared each round so only the messages from this case's row 5 are
        // compared.
        messages.shown.clear();
        SetRow(5, c.row);
        // Row 6 is a plain SET_V that must go out with the next id after every refused case. This
        // shows that a refusal leaves no request open and consumes no transaction id.
        SetRow(6, {"SET_V", "1", "X", "1000"});
        EXPECT_EQ(Dispatch(5), c.result);
        EXPECT_EQ(messages.texts(), c.shown);
        // Every refusal is a bare box with no title, no icon and only an OK button. "two refused
        // parameters" shows one box per refused parameter, in column order.
        for (const MessageRequest& m : messages.shown) {
            EXPECT_EQ(m.title, "");
            EXPECT_EQ(m.buttons, MsgButtons::Ok);
            EXPECT_EQ(m.icon, MsgIcon::None);
        }
        // The next row goes out as usual.
        const uint16_t id = NextId();
        EXPECT_EQ(Dispatch(6), RowDispatch::Sent);
        EXPECT_EQ(Request(++sent),
                  Id(id) + Hex("00 00 00 0F 01 10 1F 40 00 04 08 0A 48 00 01 00 00 03 E8"));
    }
    // The only requests that reached the controller are the row-6 sends. Empty, skipped and
    // refused rows sent no frame at all.
    ExpectRequestCount(sent);
    EXPECT_EQ(fake.AcceptedConnections(), 1);  // no library connection was opened
}

TEST_F(TableRows, RowsOutsideTheTableSendNothing) {
    Connect();
    // These row numbers lie outside the table. Each returns Empty, the same result as a blank
    // command name, and none shows a message.
    for (int r : {0, -1, 30, 31}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Dispatch(r), RowDispatch::Empty);
    }
    ExpectRequestCount(0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TableRows, WhileDisconnectedTheSocketRowsSendNothingAndShowNothing) {
    const QStringList rows[] = {
        {"SET_V", "1", "X", "1000"},
        {"WRITE_MD", "1", "5", "1", "2"},
        {"GET_CV", "1", "X"},
        {"GET_RINT_STATE", "1", "8"},
    };
    for (const QStringList& row : rows) {
        SCOPED_TRACE(row[0].toStdString());
        SetRow(1, row);
        // Without Connect, every socket road returns NotConnected without a message. That includes
        // a WRITE_MD below address 1024 and both read kinds. None of them opens a connection, as
        // the zero accepted count confirms.
        EXPECT_EQ(Dispatch(1), RowDispatch::NotConnected);
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(fake.AcceptedConnections(), 0);
}

TEST_F(TableRows, WriteMdAboveAddress1023GoesThroughTheLibraryWithColumnFiveAsAFloat) {
    // Runs once connected and once disconnected. A WRITE_MD above 1023 takes the library road
    // either way.
    for (bool consoleConnected : {true, false}) {
        SCOPED_TRACE(consoleConnected ? "console connected" : "console disconnected");
        // Requests are cleared so RequestNo(1) is this round's library frame, not one from the
        // earlier round.
        fake.ClearRequests();
        if (consoleConnected) Connect();
        // The accepted count is taken before the dispatch, so the library's own connection must be
        // the next one accepted.
        const int accepted = fake.AcceptedConnections();
        SetRow(7, {"WRITE_MD", "2", "1024", "77", "1.5"});
        EXPECT_EQ(DispatchTableRowCommand(w->Roads(), 7).dispatch, RowDispatch::Sent);
        const fake::Request request = RequestNo(1);
        // The library's own frame (transaction id 1) on a connection of its
        // own, to the row's card; column 4 is not sent.
        EXPECT_EQ(ToQ(request.bytes), Hex("00 01 00 00 00 15 02 10 1F 40 00 07 0E 0A 27 00 00 04 "
                                          "00 00 00 00 00 3F C0 00 00"));
        EXPECT_EQ(request.connection, accepted + 1);
        // The console socket's state is left as it was: it equals 7 exactly when the console was
        // connected.
        EXPECT_EQ(w->Winsock1State() == 7, consoleConnected);
        // The console's counting is untouched: its first request still
        // carries id 1.
        if (consoleConnected) {
            EXPECT_EQ(IdOfNextRequest(), 1);
        }
        // Disconnects through the toolbar, so the console's connection is closed again once the
        // connected round ends.
        if (consoleConnected) w->Toolbar1_ButtonClick(w->ToolbarButton("ConnectDisconnect"));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TableRows, ReadMdLeavesTheValueReadInTheModuleVariables) {
    struct Case {
        const char* md;
        uint16_t reg;
        uint32_t bits;
        int32_t integer;
        float value;
    };
    const Case cases[] = {
        {"5", 3010, 0xFFFFFFF9u, -7, 0.0f},
        {"1500", 6000, std::bit_cast<uint32_t>(2.25f), 0, 2.25f},
    };
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.md);
        // Both module variables are set to 9 first, so each checked value must come from this
        // read. The variable a case does not fill ends at 0, not 9.
        fake.SetHolding32(c.reg, c.bits);
        MdIntegerValue = 9;
        MdFloatValue = 9;
        SetRow(8, {"READ_MD", "3", c.md});
        EXPECT_EQ(DispatchTableRowCommand(w->Roads(), 8).dispatch, RowDispatch::Sent);
        // Each read is the library's own frame with transaction id 1, to unit 03 from column 1,
        // function 03, two registers starting at c.reg. For example, MD 5 reads 3010 and gives
        // integer -7 from 0xFFFFFFF9, and MD 1500 reads 6000 and gives float 2.25. Connect is
        // never called here.
        QByteArray expected = Hex("00 01 00 00 00 06 03 03");
        Put16(expected, c.reg);
        expected += Hex("00 02");
        EXPECT_EQ(Request(++n), expected);
        EXPECT_EQ(MdIntegerValue, c.integer);
        EXPECT_EQ(MdFloatValue, c.value);
    }
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
