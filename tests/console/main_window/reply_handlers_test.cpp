// The reply handlers FC16_Response, FC3_Response and FC4_Response in the
// main window against the fake controller: the response logs, exception and
// invalid-reply messages, the abort mode, the settings replies, the
// read-back values and the batch flags.
#include <QCheckBox>
#include <QLineEdit>

#include "aux_windows/nx_k4720b_set_form.h"
#include "engine_fixture.h"
#include "platform/twips.h"
#include "sending/command_dispatch.h"

using namespace engine_test;

namespace {

const QColor kRed(255, 0, 0);

class ReplyHandling : public EngineTest {
  protected:
    // A command write to the command register; FC16_Send waits for its reply.
    // (The engine writes the transaction id into the frame.)
    void Write(uint16_t start = 8000, std::vector<uint16_t> registers = {0x0A0A}) {
        w->FC16_Send(Fc16Request(0, 1, start, registers));
    }
    // An interactive read (outside a batch run: handled on arrival), waited for.
    void Read(uint16_t start, uint16_t count) {
        ASSERT_NE(AwaitRead([&] { w->FC3_Send(ReadRequest(0, 1, 3, start, count)); }), 0);
    }
    void ReadInput(uint16_t reg) { w->FC4_Send(ReadRequest(0, 1, 4, reg, 1)); }

    // The row the last request of a function code's log took.
    int LastRow(const FlexGrid& requestLog) const { return LogRowOf(requestLog, LastId()); }

    static QStringList Row(const FlexGrid& grid, int r, int from, int to) {
        return RowTexts(grid, r, from, to);
    }

    NX_K4720B_SetForm& SetForm() { return Forms::Get<NX_K4720B_SetForm>(); }
    QStringList NetworkBoxes() {
        NX_K4720B_SetForm& f = SetForm();
        QStringList t;
        for (QLineEdit* e : {f.txtSetIP1, f.txtSetIP2, f.txtSetIP3, f.txtSetIP4, f.txtSetMask1,
                             f.txtSetMask2, f.txtSetMask3, f.txtSetMask4, f.txtSetGate1,
                             f.txtSetGate2, f.txtSetGate3, f.txtSetGate4})
            t << e->text();
        return t;
    }
    QStringList FilterBoxes() {
        NX_K4720B_SetForm& f = SetForm();
        QStringList t;
        for (QLineEdit* e : {f.txt_FrmIP1, f.txt_FrmIP2, f.txt_FrmIP3, f.txt_FrmIP4, f.txt_ToIP1,
                             f.txt_ToIP2, f.txt_ToIP3, f.txt_ToIP4})
            t << e->text();
        return t;
    }

    // A row of the command table, as a batch run sends it.
    void TableRow(const QString& command, const QString& card, const QString& parameter) {
        FlexGrid* t = w->Table->MSFlexGrid1;
        if (t->cols() < 4) t->setCols(4);
        w->RowPosition = 1;
        t->setTextMatrix(1, 1, command);
        t->setTextMatrix(1, 2, card);
        t->setTextMatrix(1, 3, parameter);
    }
};

}  // namespace

TEST_F(ReplyHandling, RequestsAndRepliesAreLoggedFieldByFieldInTheRowOfTheirCounter) {
    Connect();
    fake.SetHolding(90, 0x1234);
    fake.SetHolding(91, 0x00AB);
    Write(8000, {0x0A48, 0x001F});
    Read(90, 2);

    FlexGrid& q16 = *w->FC16_RequestFlexGrid;
    EXPECT_EQ(Row(q16, 1, 0, 10), (QStringList{"1", "00  01", "00  00", "00  0B", "01", "10",
                                               "1F  40", "00  02", "04", "0A  48", "00  1F"}));
    FlexGrid& r16 = *w->FC16_ResponseFlexGrid;
    EXPECT_EQ(r16.cols(), 11);  // 12 bytes: 6 / 2 + 8
    EXPECT_EQ(Row(r16, 1, 0, 7),
              (QStringList{"1", "00  01", "00  00", "00  06", "01", "10", "1F  40", "00  02"}));
    EXPECT_EQ(r16.rowHeightTwips(1), PixelsToTwips(TwipsToPixels(200)));

    FlexGrid& q3 = *w->FC3_RequestFlexGrid;
    EXPECT_EQ(Row(q3, 1, 0, 7),
              (QStringList{"1", "00  02", "00  00", "00  06", "01", "03", "00  5A", "00  02"}));
    FlexGrid& r3 = *w->FC3_ResponseFlexGrid;
    EXPECT_EQ(r3.cols(), 12);  // length 7: 11.5 to the even 12
    EXPECT_EQ(Row(r3, 1, 0, 8), (QStringList{"1", "00  02", "00  00", "00  07", "01", "03", "04",
                                             "12  34", "00  AB"}));
    EXPECT_EQ(r3.textMatrix(0, 7), "Reg. 1");
    EXPECT_EQ(r3.textMatrix(0, 8), "Reg. 2");
    EXPECT_EQ(r3.colWidthTwips(8), PixelsToTwips(TwipsToPixels(680)));
    EXPECT_EQ(r3.colAlignment(8), Qt::AlignCenter);
    EXPECT_EQ(IdOfNextRequest(), 3);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ReplyHandling, ReplyLogsGrowByTheirRuleAndCanBecomeNarrower) {
    Connect();
    // An exception reply (length 3) to the fresh function-code-16 reply log.
    fake.Push(fake::Behaviour::Exception(4));
    Write();
    EXPECT_EQ(w->FC16_ResponseFlexGrid->cols(), 10);

    FlexGrid& r3 = *w->FC3_ResponseFlexGrid;
    Read(90, 24);
    EXPECT_EQ(r3.cols(), 34);
    EXPECT_EQ(r3.textMatrix(0, 30), "Reg. 24");
    Read(90, 16);
    EXPECT_EQ(r3.cols(), 26);
    EXPECT_EQ(r3.textMatrix(2, 22), "00  00");
}

TEST_F(ReplyHandling, ExceptionMessagesOfAllThreeHandlers) {
    struct Case {
        uint8_t code;
        const char* hex;  // the code's cell
        const char* fc16;
        const char* fc3;
        const char* fc4;
    };
    const Case cases[] = {
        {1, "01",
         "ILLEGAL FUNCTION\nThe function code received in the query is not allowed or invalid.",
         "ILLEGAL FUNCTION\nThe function code received in the query is not allowed or invalid.",
         "ILLEGAL FUNCTION (FC = 04)\nThe function code received in the query is not allowed or "
         "invalid."},
        {2, "02",
         "ILLEGAL DATA ADDRESS\nEither the\n    - Starting Adress or\n    - the Number of "
         "Register\n or both are invalid.",
         "ILLEGAL DATA ADDRESS\nEither the\n    - Starting Adress or\n    - the Number of "
         "Register\n or both are invalid.",
         "ILLEGAL DATA ADDRESS (FC = 04)\nEither the\n    - Starting Adress or\n    - the Number "
         "of Register\n or both are invalid."},
        {3, "03",
         "ILLEGAL DATA VALUE\nEither the\n    - Requested Number of Register or\n    - the Byte "
         "Count\n or both are invalid.",
         "ILLEGAL DATA VALUE\nEither the\n    - Requested Number of Register or\n    - the Byte "
         "Count\n or both are invalid.",
         "ILLEGAL DATA VALUE (FC = 04)\nEither the\n    - Requested Number of Register or\n    - "
         "the Byte Count\n or both are invalid."},
        {4, "04",
         "SLAVE DEVICE FAILURE\nWrong Function Parameter has been send.\nThe requested action has "
         "not been excecuted.",
         "SLAVE DEVICE FAILURE\nWrong Function Parameter has been send.\nThe requested action has "
         "not been excecuted.",
         "SLAVE DEVICE FAILURE (FC = 04)\nWrong Function Parameter has been send.\nThe requested "
         "action has not been excecuted."},
        {6, "06",
         "SLAVE DEVICE BUSY\nThe Motion Control Buffer is full.\nThe client should retransmit the "
         "message\nlater when the buffer is free.",
         "SLAVE DEVICE BUSY\nThe Motion Control Buffer is full.\nThe client should retransmit the "
         "message\nlater when the buffer is free.",
         "SLAVE DEVICE BUSY (FC = 04)\nThe Motion Control Buffer is full.\nThe client should "
         "retransmit the message\nlater when the buffer is free."},
        {11, "0B", "GATEWAY TARGET DEVICE FAILED TO RESPOND\n- Wrong Card Number.",
         "GATEWAY TARGET DEVICE FAILED TO RESPOND\n- Wrong Card Number.",
         "GATEWAY TARGET DEVICE FAILED TO RESPOND (FC = 04)\n- Wrong Card Number."},
        {5, "05", "Exception Code: 5\nThis Exception Code has not been defined!",
         "BUG!!  Exception Code not defined!", "BUG!!  Exception Code not defined!"},
        {7, "07", "Exception Code: 7\nThis Exception Code has not been defined!",
         "BUG!!  Exception Code not defined!", "BUG!!  Exception Code not defined!"},
        {10, "0A", "Exception Code: 10\nThis Exception Code has not been defined!",
         "BUG!!  Exception Code not defined!", "BUG!!  Exception Code not defined!"},
        {12, "0C", "Exception Code: 12\nThis Exception Code has not been defined!",
         "BUG!!  Exception Code not defined!", "BUG!!  Exception Code not defined!"},
        {255, "FF", "Exception Code: 255\nThis Exception Code has not been defined!",
         "BUG!!  Exception Code not defined!", "BUG!!  Exception Code not defined!"},
        {0, "00", "Exception Code: 0\nThis Exception Code has not been defined!",
         "BUG!!  Exception Code not defined!", "BUG!!  Exception Code not defined!"},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        struct Handler {
            const char* name;
            std::function<void()> send;
            FlexGrid* requestLog;
            FlexGrid* log;
            const char* text;
        };
        const Handler handlers[] = {
            {"FC16", [&] { Write(); }, w->FC16_RequestFlexGrid, w->FC16_ResponseFlexGrid, c.fc16},
            {"FC3", [&] { Read(90, 16); }, w->FC3_RequestFlexGrid, w->FC3_ResponseFlexGrid, c.fc3},
            {"FC4", [&] { ReadInput(60); }, nullptr, nullptr, c.fc4},
        };
        for (const Handler& h : handlers) {
            SCOPED_TRACE(h.name);
            messages.shown.clear();
            const uint16_t id = NextId();
            fake.Push(fake::Behaviour::Exception(c.code));
            h.send();
            // The one box of the exception reply, which every exception
            // reply shows (the batch error it flags shows nowhere else).
            ASSERT_EQ(messages.shown.size(), 1u);
            const MessageRequest& box = messages.shown[0];
            EXPECT_EQ(box.text, h.text);
            EXPECT_EQ(box.title, "");  // the program's title, "drivix_utility"
            EXPECT_EQ(box.buttons, MsgButtons::Ok);
            EXPECT_EQ(box.icon, MsgIcon::None);
            EXPECT_EQ(LastId(), id);
            if (!h.log) continue;
            const int r = LastRow(*h.requestLog);
            EXPECT_EQ(h.log->cellBackColor(r, 5), kRed);
            EXPECT_EQ(h.log->row(), r);
            EXPECT_EQ(h.log->col(), 5);
            EXPECT_EQ(h.log->textMatrix(r, 5), h.log == w->FC16_ResponseFlexGrid ? "90" : "83");
            EXPECT_EQ(h.log->textMatrix(r, 6), c.hex);
        }
    }
}

// Nothing arrived, so nothing arrived malformed: the row holds zeros, panel 4
// says no reply came, and no invalid-reply box follows the question.
TEST_F(ReplyHandling, AfterYesToTheTimeOutQuestionTheRowHoldsZerosAndNoInvalidReplyBoxShows) {
    Connect();
    w->MBResponseTimeout = 100;
    struct Case {
        const char* name;
        bool batchRun;  // a function-code-3 request waits only in a batch run
        std::function<void()> send;
        FlexGrid* requestLog;
        FlexGrid* log;
    };
    const Case cases[] = {
        {"FC16", false, [&] { Write(); }, w->FC16_RequestFlexGrid, w->FC16_ResponseFlexGrid},
        {"FC3", true, [&] { w->FC3_Send(ReadRequest(0, 1, 3, 90, 16)); }, w->FC3_RequestFlexGrid,
         w->FC3_ResponseFlexGrid},
        {"FC4", false, [&] { ReadInput(60); }, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        messages.answers = {MsgAnswer::Yes};
        w->RunBatchInProc = c.batchRun;
        fake.Push(fake::Behaviour::NoReply());
        const uint16_t id = NextId();
        c.send();
        // The question alone: no exception box, no invalid-reply box.
        ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join("|").toStdString();
        EXPECT_EQ(messages.shown[0].title, "Modbus Response Timeout");
        EXPECT_EQ(Panel(4), "Send Status: No Response");
        EXPECT_EQ(LastId(), id);
        if (!c.log) continue;
        const int r = LastRow(*c.requestLog);
        EXPECT_EQ(Row(*c.log, r, 0, 6),
                  (QStringList{QString::number(r), "00  00", "00  00", "00  00", "00", "", ""}));
    }
}

// The reply row of a request that got no reply shows its own zeros and
// nothing of the frame that held the row before: neither its cells nor the
// red of its exception code. A write given up at the time-out question, and
// a position query given up unanswered.
TEST_F(ReplyHandling, AnUnansweredRequestsReplyRowShowsNoOlderFramesCells) {
    Connect();
    w->MBResponseTimeout = 200;
    FlexGrid& r16 = *w->FC16_ResponseFlexGrid;
    FlexGrid& r3 = *w->FC3_ResponseFlexGrid;
    // Row 1 of each log first holds a full reply: an exception reply, and a
    // position reply.
    fake.Push(fake::Behaviour::Exception(4));
    Write();
    ASSERT_EQ(r16.cellBackColor(1, 5), kRed);
    fake.SetHolding(90, 0x0102);
    Read(90, 24);
    ASSERT_EQ(r3.textMatrix(1, 30), "00  00");
    messages.shown.clear();

    // The rows come round to row 1 again (999 requests of each fill rows 2
    // to 1000); neither request is answered.
    FillLogRows(16, 999);
    FillLogRows(3, 999, 24);
    fake.Push(fake::Behaviour::NoReply());
    Write();
    fake.Push(fake::Behaviour::NoReply());
    w->CurrentValuesButton->click();
    // The query given up shows zeros in row 1, which held a reply's id.
    ASSERT_TRUE(PumpUntil([&] { return r3.textMatrix(1, 1) == "00  00"; }));

    const QStringList zeros{"1", "00  00", "00  00", "00  00", "00"};
    EXPECT_EQ(Row(r16, 1, 0, 8), zeros + QStringList(4, ""));
    EXPECT_NE(r16.cellBackColor(1, 5), kRed);
    EXPECT_EQ(Row(r3, 1, 0, 30), zeros + QStringList(26, ""));
    // The question for the write only: the query was given up quietly.
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(ReplyHandling, TheAbortModeLogsZerosEmptiesRegisterCellsAndShowsNoMessage) {
    Connect();
    FlexGrid& r3 = *w->FC3_ResponseFlexGrid;
    fake.SetHolding(90, 0x0102);
    // Row 1 first holds a 24-register reply.
    Read(90, 24);
    ASSERT_EQ(r3.cols(), 34);
    ASSERT_EQ(r3.textMatrix(1, 30), "00  00");
    ASSERT_EQ(r3.textMatrix(1, 7), "01  02");

    // The row comes round to row 1 again: 999 reads outside the abort mode,
    // of fillRegisters registers each, fill rows 2 to 1000. Then a read in
    // the abort mode: its reply, when it comes, is handled without being
    // kept.
    const auto readInRow1 = [&](bool velocity, uint16_t fillRegisters) {
        w->mnu_Resume->trigger();
        FillLogRows(3, 999, fillRegisters);
        w->mnu_Abort->trigger();
        w->chkGetVelocity->setChecked(velocity);
        Read(90, 24);
        ASSERT_EQ(LastRow(*w->FC3_RequestFlexGrid), 1);
    };
    readInRow1(false, 24);
    EXPECT_EQ(Row(r3, 1, 0, 6), (QStringList{"1", "00  00", "00  00", "00  00", "00", "00", "00"}));
    for (int c = 7; c <= 22; ++c) EXPECT_EQ(r3.textMatrix(1, c), "") << c;
    for (int c = 23; c <= 30; ++c) EXPECT_EQ(r3.textMatrix(1, c), "") << c;
    EXPECT_EQ(r3.cols(), 34);

    readInRow1(true, 24);
    for (int c = 7; c <= 30; ++c) EXPECT_EQ(r3.textMatrix(1, c), "") << c;

    // A narrower grid: the cells beyond it are skipped.
    w->mnu_Resume->trigger();
    w->chkGetVelocity->setChecked(false);
    FillLogRows(3, 999, 16);
    Read(90, 16);
    ASSERT_EQ(LastRow(*w->FC3_RequestFlexGrid), 1);
    ASSERT_EQ(r3.cols(), 26);
    readInRow1(true, 16);
    EXPECT_EQ(r3.cols(), 26);
    for (int c = 7; c < 26; ++c) EXPECT_EQ(r3.textMatrix(1, c), "") << c;

    // A function-code-3 reply in a batch run and a function-code-16 reply:
    // the aborted waits leave zeros.
    w->mnu_Resume->trigger();
    FillLogRows(3, 999, 16);
    w->mnu_Abort->trigger();
    w->RunBatchInProc = true;
    const uint16_t id = NextId();
    w->FC3_Send(ReadRequest(0, 1, 3, 90, 16));
    // The aborted wait returns at once: the controller receives the request
    // meanwhile.
    EXPECT_TRUE(PumpUntil([&] { return LastId() == id; }));
    EXPECT_EQ(LastRow(*w->FC3_RequestFlexGrid), 1);
    EXPECT_EQ(Row(r3, 1, 1, 7), (QStringList{"00  00", "00  00", "00  00", "00", "00", "00", ""}));
    Write(8000, {0x0A0A, 1, 2});
    EXPECT_TRUE(PumpUntil([&] { return LastId() == id + 1; }));
    EXPECT_EQ(Row(*w->FC16_ResponseFlexGrid, 1, 0, 7),
              (QStringList{"1", "00  00", "00  00", "00  00", "00", "00", "00  00", ""}));
    EXPECT_TRUE(w->RunBatchInProc);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ReplyHandling, The1001stRequestAndItsReplyAreLoggedInRow1) {
    Connect();
    // Requests 1 to 999 (ids 1 to 999) fill rows 1 to 999.
    FillLogRows(16, 999);
    Write(8000, {0x0A0A});
    Write(8000, {0x0A0B});
    for (FlexGrid* log : {w->FC16_RequestFlexGrid, w->FC16_ResponseFlexGrid}) {
        EXPECT_EQ(log->rows(), 1003);
        EXPECT_EQ(log->textMatrix(1000, 1), "03  E8");  // id 1000
        EXPECT_EQ(log->textMatrix(1, 0), "1");
        EXPECT_EQ(log->textMatrix(1, 1), "03  E9");  // id 1001
        EXPECT_GE(log->topRow(), 1);
        EXPECT_LE(log->topRow(), log->rows() - 1);
        EXPECT_TRUE(log->rowIsVisible(1));
    }
    EXPECT_EQ(w->FC16_RequestFlexGrid->textMatrix(1, 9), "0A  0B");

    // Reads 1 to 1000 (ids 1002 to 2001) fill rows 1 to 1000; the 1001st
    // (id 2002) takes row 1.
    FillLogRows(3, 1000);
    Read(90, 2);
    EXPECT_EQ(LastRow(*w->FC3_RequestFlexGrid), 1);
    EXPECT_EQ(w->FC3_RequestFlexGrid->textMatrix(1, 1), "07  D2");
    EXPECT_EQ(w->FC3_ResponseFlexGrid->textMatrix(1, 1), "07  D2");
    EXPECT_EQ(w->FC3_ResponseFlexGrid->rows(), 1003);
}

TEST_F(ReplyHandling, TheLatestRowStaysInViewWithTheTopRowInRange) {
    Connect();
    FillLogRows(3, 500);
    Read(90, 2);
    for (FlexGrid* log : {w->FC3_RequestFlexGrid, w->FC3_ResponseFlexGrid}) {
        EXPECT_TRUE(log->rowIsVisible(501));
        EXPECT_GE(log->topRow(), 1);
        EXPECT_LE(log->topRow(), log->rows() - 1);
    }
}

// A reply answers only a request still open: one before any request (or a
// late one, whose request was given up) changes nothing, panel 4 included.
TEST_F(ReplyHandling, AReplyThatAnswersNoRequestChangesNothing) {
    w->TreeString = "READ_VAR";
    w->SendBtnflg = true;
    const QByteArray reply = ToQ(fake::Frame(5, 1, {3, 4, 0x00, 0x01, 0x86, 0xA0}));
    w->Winsock1_DataArrival(reply);
    FlexGrid& r3 = *w->FC3_ResponseFlexGrid;
    EXPECT_EQ(r3.rows(), 2);
    EXPECT_EQ(Row(r3, 0, 0, 7),
              (QStringList{"No.", "TxID", "PID", "Fld L.", "UID", "FC", "BC", "Reg. 1"}));
    EXPECT_EQ(Row(r3, 1, 0, 7), QStringList(8, ""));
    EXPECT_EQ(w->Panel->txt_1_Write->text(), "");
    EXPECT_TRUE(w->SendBtnflg);
    EXPECT_EQ(Panel(4), "");
    // The first request still carries id 1.
    w->SendBtnflg = false;
    Connect();
    EXPECT_EQ(IdOfNextRequest(), 1);
}

// The requests are sent, their replies withheld by the controller and handed
// to the data arrival whole, as the framer would never pass them on.
TEST_F(ReplyHandling, AReplyClaimingLength65535WidensItsLogOnlyAsItsBytesNeed) {
    Connect();
    fake.Push(fake::Behaviour::NoReply());
    w->FC3_Send(ReadRequest(0, 1, 3, 90, 6));
    ASSERT_TRUE(AwaitRequests(1));
    ASSERT_EQ(LastId(), 1);
    QByteArray reply = ToQ(fake::Frame(1, 1, {3, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    reply[4] = char(0xFF);
    reply[5] = char(0xFF);
    ASSERT_EQ(reply.size(), 20);
    w->Winsock1_DataArrival(reply);
    FlexGrid& r3 = *w->FC3_ResponseFlexGrid;
    EXPECT_EQ(r3.cols(), 15);  // 20 - 6 = 14: 14 / 2 + 8
    EXPECT_EQ(Row(r3, 1, 3, 12), (QStringList{"FF  FF", "01", "03", "0C", "01  02", "03  04",
                                              "05  06", "07  08", "09  0A", ""}));

    QByteArray fc16 = ToQ(fake::Frame(2, 1, {16, 0x1F, 0x40, 0, 1}));
    fc16[4] = char(0xFF);
    fc16[5] = char(0xFF);
    fake.Push(fake::Behaviour::NoReply());
    QTimer::singleShot(20, [&] { w->Winsock1_DataArrival(fc16); });
    Write();
    ASSERT_TRUE(AwaitRequests(2));
    ASSERT_EQ(LastId(), 2);
    EXPECT_EQ(w->FC16_ResponseFlexGrid->textMatrix(1, 3), "FF  FF");
    EXPECT_EQ(w->FC16_ResponseFlexGrid->cols(), 11);
    EXPECT_EQ(IdOfNextRequest(), 3);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ReplyHandling, ReadValuesGoToThePanelsReadBackBoxes) {
    Connect();
    struct Case {
        const char* tree;
        uint32_t value;  // of VAR5 (registers 310, 311) or bVAR5 (register 133)
        QLineEdit* box;
        const char* text;
    };
    const Case cases[] = {
        {"READ_VAR", 0xFFFFFFFFu, w->Panel->txt_1_Write, "-1"},
        {"READ_VAR", 100000, w->Panel->txt_1_Write, "100000"},
        {"READ_bVAR", 0x0080, w->Panel->txt_1_Read, "128"},
        {"READ_bVAR", 0x1234, w->Panel->txt_1_Read, "52"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each read is sent from the panel; its reply clears the flag again.
        w->SendBtnflg = true;
        w->TreeString = c.tree;
        const bool bVar = w->TreeString == "READ_bVAR";
        if (bVar)
            fake.SetHolding(133, static_cast<uint16_t>(c.value));
        else
            fake.SetHolding32(310, c.value);
        Read(bVar ? 133 : 310, bVar ? 1 : 2);
        EXPECT_EQ(c.box->text(), c.text);
        EXPECT_FALSE(w->SendBtnflg);
    }
    w->TreeString = "GET_RINT_STATE";
    w->SendBtnflg = false;  // not asked for this one
    fake.SetInput(62, 0x0101);
    ReadInput(62);
    EXPECT_EQ(w->Panel->txt_1_Read->text(), "1");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ReplyHandling, InABatchRunOnlyTheRowThePanelShowsIsShownButEveryReplyIsLogged) {
    Connect();
    w->RunBatchInProc = true;
    w->TreeString = "READ_VAR";
    w->Panel->CardNo_ComboBox->setText("1");
    w->Panel->cbo_Read[1]->setText("VAR5");
    fake.SetHolding32(310, 77);
    w->Panel->txt_1_Write->setText("before");
    struct Case {
        const char* name;
        const char* command;
        const char* card;
        const char* parameter;
        const char* shown;
    };
    const Case cases[] = {
        {"other card", "READ_VAR", "2", "VAR5", "before"},
        {"other variable", "READ_VAR", "1", "VAR6", "before"},
        {"other command", "READ_bVAR", "1", "VAR5", "before"},
        {"the row", "READ_VAR", "1", "VAR5", "77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableRow(c.command, c.card, c.parameter);
        w->FC3_Send(ReadRequest(0, 1, 3, 310, 2));
        EXPECT_EQ(w->Panel->txt_1_Write->text(), c.shown);
        EXPECT_EQ(w->FC3_ResponseFlexGrid->textMatrix(LastRow(*w->FC3_RequestFlexGrid), 8),
                  "00  4D");
    }
}

TEST_F(ReplyHandling, TheNextReadReplyThatIsNoSettingsReplyEndsTheBatchRun) {
    Connect();
    const auto pending = [&] {
        w->RunBatchInProc = true;
        w->BatchEndPending = true;
    };
    pending();
    Write();
    EXPECT_TRUE(w->RunBatchInProc && w->BatchEndPending);
    // The network-settings read, as the network-settings window sends it:
    // its reply fills the window's boxes.
    const uint16_t network[] = {0x0A00, 0x0007, 0xFFFF, 0xFF00, 0x0A00, 0x0001};
    for (int i = 0; i < 6; ++i) fake.SetHolding(static_cast<uint16_t>(25 + i), network[i]);
    EXPECT_EQ(SendReadRequest(w->Roads(), u"GetConnectSetting"), SendResult::Sent);
    EXPECT_EQ(NetworkBoxes(),
              (QStringList{"10", "0", "0", "7", "255", "255", "255", "0", "10", "0", "0", "1"}));
    EXPECT_TRUE(w->RunBatchInProc && w->BatchEndPending);
    w->FC3_Send(ReadRequest(0, 1, 3, 90, 16));
    EXPECT_FALSE(w->RunBatchInProc);
    EXPECT_FALSE(w->BatchEndPending);

    pending();
    ReadInput(60);
    EXPECT_FALSE(w->RunBatchInProc || w->BatchEndPending);

    pending();
    fake.Push(fake::Behaviour::Exception(2));
    w->FC3_Send(ReadRequest(0, 1, 3, 90, 16));
    EXPECT_FALSE(w->RunBatchInProc || w->BatchEndPending);

    // Without BatchEndPending a read changes nothing.
    w->RunBatchInProc = true;
    ReadInput(60);
    EXPECT_TRUE(w->RunBatchInProc);
}

TEST_F(ReplyHandling, ANetworkSettingsReadFillsTheBoxesEvenAfterAPositionReplyCameFirst) {
    Connect();
    const uint16_t network[] = {0x0A00, 0x0007, 0xFFFF, 0xFF00, 0x0A00, 0x0001};
    for (int i = 0; i < 6; ++i) fake.SetHolding(static_cast<uint16_t>(25 + i), network[i]);
    const QStringList design = NetworkBoxes();
    ASSERT_EQ(design, (QStringList{"192", "168", "0", "16", "255", "255", "255", "0", "192", "168",
                                   "0", "254"}));

    // The position query goes out first, the settings read (as the
    // network-settings window sends it) after it; the settings reply comes
    // only once the test has looked.
    fake.Push(fake::Behaviour{});
    fake.Push(fake::Behaviour::Gated());
    w->FC3_Send(ReadRequest(0, 1, 3, 90, 16));
    EXPECT_EQ(SendReadRequest(w->Roads(), u"GetConnectSetting"), SendResult::Sent);
    ASSERT_TRUE(AwaitRequests(2));
    const uint16_t query = IdOf(fake.Requests()[0]);
    const uint16_t settings = IdOf(fake.Requests()[1]);
    ASSERT_TRUE(PumpUntil([&] { return LogRowOf(*w->FC3_ResponseFlexGrid, query) > 0; }));
    // The settings read is still awaited: the boxes are as designed.
    EXPECT_EQ(LogRowOf(*w->FC3_ResponseFlexGrid, settings), 0);
    EXPECT_EQ(NetworkBoxes(), design);

    fake.OpenGate();
    ASSERT_TRUE(PumpUntil([&] { return LogRowOf(*w->FC3_ResponseFlexGrid, settings) > 0; }));
    EXPECT_EQ(NetworkBoxes(),
              (QStringList{"10", "0", "0", "7", "255", "255", "255", "0", "10", "0", "0", "1"}));
    EXPECT_EQ(w->FC3_ResponseFlexGrid->textMatrix(2, 6), "0C");
    EXPECT_TRUE(messages.shown.empty());
}

// The IP-filter state read as the network-settings window sends it. Once
// its reply has been handled no settings read is left pending: an ordinary
// read of the same registers leaves the status as it is.
TEST_F(ReplyHandling, TheIpFilterStateReadSetsTheStatusAndTheRange) {
    Connect();
    NX_K4720B_SetForm& form = SetForm();
    const QStringList design = FilterBoxes();
    const auto stateRead = [&] {
        ASSERT_NE(AwaitRead([&] {
                      EXPECT_EQ(SendReadRequest(w->Roads(), u"IP_Filter_State"), SendResult::Sent);
                  }),
                  0);
    };
    const auto expectNoneLeftPending = [&] {
        const QString status = form.lblStatus->text();
        form.lblStatus->setText("?");
        Read(20, 4);
        EXPECT_EQ(form.lblStatus->text(), "?");
        form.lblStatus->setText(status);
    };

    // All zero: "Unlock", boxes unchanged.
    form.lblStatus->setText("?");
    stateRead();
    EXPECT_EQ(form.lblStatus->text(), "Unlock");
    EXPECT_EQ(FilterBoxes(), design);
    expectNoneLeftPending();

    // A range: "Lock" and the boxes.
    const uint16_t range[] = {0x0A01, 0x0203, 0x0A01, 0x02C8};
    for (int i = 0; i < 4; ++i) fake.SetHolding(static_cast<uint16_t>(20 + i), range[i]);
    stateRead();
    EXPECT_EQ(form.lblStatus->text(), "Lock");
    EXPECT_EQ(FilterBoxes(), (QStringList{"10", "1", "2", "3", "10", "1", "2", "200"}));

    // An exception: "Exception", its message, the read no longer pending.
    fake.Push(fake::Behaviour::Exception(2));
    stateRead();
    EXPECT_EQ(form.lblStatus->text(), "Exception");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith("ILLEGAL DATA ADDRESS\n"));
    EXPECT_EQ(form.lblStatus->textFormat(), Qt::PlainText);
    expectNoneLeftPending();
}

// The settings writes as the network-settings window sends them, from its
// boxes: the reply (or exception reply) to each answers its own write, and
// a later ordinary write of the same registers leaves the status alone.
TEST_F(ReplyHandling, SettingsWriteRepliesSetTheFilterStatus) {
    Connect();
    NX_K4720B_SetForm& form = SetForm();
    QLabel* status = form.lblStatus;
    const auto setBoxes = [](const std::vector<QLineEdit*>& boxes, const QStringList& texts) {
        for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(texts[qsizetype(i)]);
    };
    setBoxes({form.txt_FrmIP1, form.txt_FrmIP2, form.txt_FrmIP3, form.txt_FrmIP4, form.txt_ToIP1,
              form.txt_ToIP2, form.txt_ToIP3, form.txt_ToIP4},
             {"10", "1", "2", "3", "10", "1", "2", "200"});
    setBoxes({form.txtSetIP1, form.txtSetIP2, form.txtSetIP3, form.txtSetIP4, form.txtSetMask1,
              form.txtSetMask2, form.txtSetMask3, form.txtSetMask4, form.txtSetGate1,
              form.txtSetGate2, form.txtSetGate3, form.txtSetGate4},
             {"10", "0", "0", "7", "255", "255", "255", "0", "10", "0", "0", "1"});
    struct Case {
        const char* name;
        const char* write;  // the settings write's name
        uint16_t start;
        std::vector<uint16_t> registers;  // what it writes
        bool exception;
        const char* status;
    };
    const Case cases[] = {
        {"lock", "IP_Filter_Lock", 20, {0x0A01, 0x0203, 0x0A01, 0x02C8}, false, "Lock"},
        {"unlock", "IP_Filter_UnLock", 24, {1}, false, "Unlock"},
        {"network write",
         "GetConnectSetting",
         25,
         {0x0A00, 7, 0xFFFF, 0xFF00, 0x0A00, 1},
         false,
         "?"},
        {"exception to lock", "IP_Filter_Lock", 20, {0x0A01, 0x0203, 0x0A01, 0x02C8}, true, "?"},
        {"exception to unlock", "IP_Filter_UnLock", 24, {1}, true, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        status->setText("?");
        messages.shown.clear();
        if (c.exception) fake.Push(fake::Behaviour::Exception(4));
        EXPECT_EQ(SendWriteRequest(w->Roads(), QString::fromLatin1(c.write)), SendResult::Sent);
        EXPECT_EQ(ToQ(fake.Requests().back().bytes).mid(6),
                  Fc16Request(0, 1, c.start, c.registers).mid(6));
        EXPECT_EQ(status->text(), c.status);
        EXPECT_EQ(messages.shown.size(), c.exception ? 1u : 0u);
        // The write is no longer pending.
        status->setText("?");
        Write(c.start, c.registers);
        EXPECT_EQ(status->text(), "?");
    }
}

// A command written while a settings read is open: its reply is no
// settings reply, and the read's own reply, when it comes, still is.
TEST_F(ReplyHandling, ACommandWrittenWhileASettingsReadIsOpenLeavesTheReadPending) {
    Connect();
    NX_K4720B_SetForm& form = SetForm();
    QLabel* status = form.lblStatus;
    struct Case {
        const char* name;
        const char* read;       // the settings read's name
        fake::Bytes readReply;  // the read reply's function code and data
        const char* statusAfterRead;
        const char* firstAddressBox;  // txtSetIP1 after the read's reply
    };
    const Case cases[] = {
        {"a filter read", "IP_Filter_State", {3, 8, 10, 1, 2, 3, 10, 1, 2, 200}, "Lock", "192"},
        {"a network read",
         "GetConnectSetting",
         {3, 12, 10, 0, 0, 7, 255, 255, 255, 0, 10, 0, 0, 1},
         "?",
         "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.txtSetIP1->setText("192");
        status->setText("?");
        // The read's reply is withheld; the command's comes at once.
        fake.Push(fake::Behaviour::NoReply());
        EXPECT_EQ(SendReadRequest(w->Roads(), QString::fromLatin1(c.read)), SendResult::Sent);
        Write(8000, {0x0A0A});
        const std::vector<fake::Request> requests = fake.Requests();
        ASSERT_GE(requests.size(), 2u);
        const uint16_t readId = IdOf(requests[requests.size() - 2]);
        EXPECT_EQ(status->text(), "?");
        EXPECT_EQ(form.txtSetIP1->text(), "192");

        w->Winsock1_DataArrival(ToQ(fake::Frame(readId, 1, c.readReply)));
        EXPECT_EQ(status->text(), c.statusAfterRead);
        EXPECT_EQ(form.txtSetIP1->text(), c.firstAddressBox);
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST_F(ReplyHandling, EveryHandledReplyReArmsThePollWhilePollingIsOnAndReleasesTheButtons) {
    Connect();
    w->PollingFlag = true;
    w->ShowDisableCommandButton();
    Write();
    EXPECT_TRUE(w->CurrentPositionTimer->isActive());
    EXPECT_EQ(CommandButtonsEnabled(), kAllEnabled);
    w->CurrentPositionTimer->stop();
    w->PollingFlag = false;
    ReadInput(60);
    EXPECT_FALSE(w->CurrentPositionTimer->isActive());
}
