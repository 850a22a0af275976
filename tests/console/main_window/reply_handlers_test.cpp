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
    void SetUp() override {
        EngineTest::SetUp();
        Preset().Clear();
    }
    void TearDown() override {
        Preset().Clear();
        EngineTest::TearDown();
    }

    // A command write to the command register; FC16_Send waits for its reply.
    void Write(uint16_t start = 8000, std::vector<uint16_t> registers = {0x0A0A}) {
        w->FC16_Send(Fc16Request(static_cast<uint16_t>(w->iTransactionID()), 1, start, registers));
    }
    // An interactive read (outside a batch run: handled on arrival), waited for.
    void Read(uint16_t start, uint16_t count) {
        const int16_t id = w->iTransactionID();
        w->FC3_Send(ReadRequest(static_cast<uint16_t>(id), 1, 3, start, count));
        ASSERT_TRUE(PumpUntil([&] { return w->iTransactionID() != id; }));
    }
    void ReadInput(uint16_t reg) {
        w->FC4_Send(ReadRequest(static_cast<uint16_t>(w->iTransactionID()), 1, 4, reg, 1));
    }

    static QStringList Row(const FlexGrid& grid, int r, int from, int to) {
        QStringList texts;
        for (int c = from; c <= to; ++c) texts << grid.textMatrix(r, c);
        return texts;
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
    EXPECT_EQ(w->iTransactionID(), 3);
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
            FlexGrid* log;
            std::function<int32_t()> counter;
            const char* text;
        };
        const Handler handlers[] = {
            {"FC16", [&] { Write(); }, w->FC16_ResponseFlexGrid, [&] { return w->lCounterFC16(); },
             c.fc16},
            {"FC3", [&] { Read(90, 16); }, w->FC3_ResponseFlexGrid,
             [&] { return w->lCounterFC3(); }, c.fc3},
            {"FC4", [&] { ReadInput(60); }, nullptr, {}, c.fc4},
        };
        for (const Handler& h : handlers) {
            SCOPED_TRACE(h.name);
            messages.shown.clear();
            const int16_t id = w->iTransactionID();
            fake.Push(fake::Behaviour::Exception(c.code));
            h.send();
            ASSERT_EQ(messages.shown.size(), 1u);
            const MessageRequest& box = messages.shown[0];
            EXPECT_EQ(box.text, h.text);
            EXPECT_EQ(box.title, "");  // the program's title, "drivix_utility"
            EXPECT_EQ(box.buttons, MsgButtons::Ok);
            EXPECT_EQ(box.icon, MsgIcon::None);
            EXPECT_TRUE(w->BatchErrorFlag());
            EXPECT_EQ(w->iTransactionID(), id + 1);
            if (!h.log) continue;
            const int r = h.counter();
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
        FlexGrid* log;
        std::function<int32_t()> counter;
    };
    const Case cases[] = {
        {"FC16", false, [&] { Write(); }, w->FC16_ResponseFlexGrid,
         [&] { return w->lCounterFC16(); }},
        {"FC3", true,
         [&] {
             w->FC3_Send(ReadRequest(static_cast<uint16_t>(w->iTransactionID()), 1, 3, 90, 16));
         },
         w->FC3_ResponseFlexGrid, [&] { return w->lCounterFC3(); }},
        {"FC4", false, [&] { ReadInput(60); }, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        messages.answers = {MsgAnswer::Yes};
        w->RunBatchInProc = c.batchRun;
        fake.Push(fake::Behaviour::NoReply());
        const int16_t id = w->iTransactionID();
        c.send();
        ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join("|").toStdString();
        EXPECT_EQ(messages.shown[0].title, "Modbus Response Timeout");
        EXPECT_EQ(Panel(4), "Send Status: No Response");
        EXPECT_EQ(w->iTransactionID(), id + 1);
        EXPECT_FALSE(w->BatchErrorFlag());
        if (!c.log) continue;
        const int r = c.counter();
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

    // The counters come round to row 1 again; neither request is answered.
    Preset().LogCounterFC16(0);
    fake.Push(fake::Behaviour::NoReply());
    Write();
    Preset().LogCounterFC3(0);
    fake.Push(fake::Behaviour::NoReply());
    const int16_t id = w->iTransactionID();
    w->CurrentValuesButton->click();
    ASSERT_TRUE(PumpUntil([&] { return w->iTransactionID() != id; }));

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

    w->mnu_Abort->trigger();
    const auto readInRow1 = [&](bool velocity) {
        w->chkGetVelocity->setChecked(velocity);
        Preset().LogCounterFC3(0);  // the counter comes round to row 1 again
        Read(90, 24);
    };
    readInRow1(false);
    EXPECT_EQ(Row(r3, 1, 0, 6), (QStringList{"1", "00  00", "00  00", "00  00", "00", "00", "00"}));
    for (int c = 7; c <= 22; ++c) EXPECT_EQ(r3.textMatrix(1, c), "") << c;
    for (int c = 23; c <= 30; ++c) EXPECT_EQ(r3.textMatrix(1, c), "") << c;
    EXPECT_EQ(r3.cols(), 34);

    readInRow1(true);
    for (int c = 7; c <= 30; ++c) EXPECT_EQ(r3.textMatrix(1, c), "") << c;

    // A narrower grid: the cells beyond it are skipped.
    w->mnu_Resume->trigger();
    w->chkGetVelocity->setChecked(false);
    Preset().LogCounterFC3(0);
    Read(90, 16);
    ASSERT_EQ(r3.cols(), 26);
    w->mnu_Abort->trigger();
    readInRow1(true);
    EXPECT_EQ(r3.cols(), 26);
    for (int c = 7; c < 26; ++c) EXPECT_EQ(r3.textMatrix(1, c), "") << c;

    // A function-code-3 reply in a batch run and a function-code-16 reply:
    // the aborted waits leave zeros.
    w->RunBatchInProc = true;
    Preset().LogCounterFC3(0);
    const int16_t id = w->iTransactionID();
    w->FC3_Send(ReadRequest(static_cast<uint16_t>(id), 1, 3, 90, 16));
    EXPECT_EQ(w->iTransactionID(), id + 1);
    EXPECT_EQ(Row(r3, 1, 1, 7), (QStringList{"00  00", "00  00", "00  00", "00", "00", "00", ""}));
    Write(8000, {0x0A0A, 1, 2});
    EXPECT_EQ(w->iTransactionID(), id + 2);
    EXPECT_EQ(Row(*w->FC16_ResponseFlexGrid, 1, 0, 7),
              (QStringList{"1", "00  00", "00  00", "00  00", "00", "00", "00  00", ""}));
    EXPECT_TRUE(w->RunBatchInProc);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ReplyHandling, The1001stRequestAndItsReplyAreLoggedInRow1) {
    Connect();
    Preset().LogCounterFC16(999);
    Write(8000, {0x0A0A});
    Write(8000, {0x0A0B});
    for (FlexGrid* log : {w->FC16_RequestFlexGrid, w->FC16_ResponseFlexGrid}) {
        EXPECT_EQ(log->rows(), 1003);
        EXPECT_EQ(log->textMatrix(1000, 1), "00  01");
        EXPECT_EQ(log->textMatrix(1, 0), "1");
        EXPECT_EQ(log->textMatrix(1, 1), "00  02");
        EXPECT_GE(log->topRow(), 1);
        EXPECT_LE(log->topRow(), log->rows() - 1);
        EXPECT_TRUE(log->rowIsVisible(1));
    }
    EXPECT_EQ(w->FC16_RequestFlexGrid->textMatrix(1, 9), "0A  0B");

    Preset().LogCounterFC3(1000);
    Read(90, 2);
    EXPECT_EQ(w->lCounterFC3(), 1);
    EXPECT_EQ(w->FC3_RequestFlexGrid->textMatrix(1, 1), "00  03");
    EXPECT_EQ(w->FC3_ResponseFlexGrid->textMatrix(1, 1), "00  03");
    EXPECT_EQ(w->FC3_ResponseFlexGrid->rows(), 4);
}

TEST_F(ReplyHandling, TheLatestRowStaysInViewWithTheTopRowInRange) {
    Connect();
    Preset().LogCounterFC3(500);
    Read(90, 2);
    for (FlexGrid* log : {w->FC3_RequestFlexGrid, w->FC3_ResponseFlexGrid}) {
        EXPECT_TRUE(log->rowIsVisible(501));
        EXPECT_GE(log->topRow(), 1);
        EXPECT_LE(log->topRow(), log->rows() - 1);
    }
}

// A reply answers only a request still open: one before any request (or a
// late one, whose request was given up) is kept in its reply buffer and
// changes nothing else.
TEST_F(ReplyHandling, AReplyThatAnswersNoRequestIsKeptButNotHandled) {
    w->TreeString = "READ_VAR";
    w->SendBtnflg = true;
    const QByteArray reply = ToQ(fake::Frame(5, 1, {3, 4, 0x00, 0x01, 0x86, 0xA0}));
    w->Winsock1_DataArrival(reply);
    FlexGrid& r3 = *w->FC3_ResponseFlexGrid;
    EXPECT_EQ(r3.rows(), 2);
    EXPECT_EQ(Row(r3, 0, 0, 7),
              (QStringList{"No.", "TxID", "PID", "Fld L.", "UID", "FC", "BC", "Reg. 1"}));
    EXPECT_EQ(Row(r3, 1, 0, 7), QStringList(8, ""));
    EXPECT_EQ(w->FC3ReplyBuffer(), reply);
    EXPECT_EQ(w->Panel->txt_1_Write->text(), "");
    EXPECT_TRUE(w->SendBtnflg);
    EXPECT_EQ(w->iTransactionID(), 1);
}

TEST_F(ReplyHandling, AReplyClaimingLength65535WidensItsLogOnlyAsItsBytesNeed) {
    Preset().LogCounterFC3(1);
    Preset().LogCounterFC16(1);
    Preset().OpenRequest(ReadRequest(1, 1, 3, 90, 6), FunctionCode::FC3, 1);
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
    Preset().FC16ReplyBuffer(fc16);
    w->FC16_Response();
    EXPECT_EQ(w->FC16_ResponseFlexGrid->cols(), 11);
    EXPECT_EQ(w->iTransactionID(), 3);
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
        w->FC3_Send(ReadRequest(static_cast<uint16_t>(w->iTransactionID()), 1, 3, 310, 2));
        EXPECT_EQ(w->Panel->txt_1_Write->text(), c.shown);
        EXPECT_EQ(w->FC3_ResponseFlexGrid->textMatrix(w->lCounterFC3(), 8), "00  4D");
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
    Preset().AnnounceSettings(25);
    w->FC3_Send(ReadRequest(static_cast<uint16_t>(w->iTransactionID()), 1, 3, 25, 6));
    EXPECT_EQ(w->SettingStartAddress(), 0);
    EXPECT_TRUE(w->RunBatchInProc && w->BatchEndPending);
    w->FC3_Send(ReadRequest(static_cast<uint16_t>(w->iTransactionID()), 1, 3, 90, 16));
    EXPECT_FALSE(w->RunBatchInProc);
    EXPECT_FALSE(w->BatchEndPending);

    pending();
    ReadInput(60);
    EXPECT_FALSE(w->RunBatchInProc || w->BatchEndPending);

    pending();
    fake.Push(fake::Behaviour::Exception(2));
    w->FC3_Send(ReadRequest(static_cast<uint16_t>(w->iTransactionID()), 1, 3, 90, 16));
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

    // The position query goes out first, the settings read after it; the
    // settings reply comes later.
    fake.Push(fake::Behaviour{});
    fake.Push(fake::Behaviour::Delay(300));
    const int16_t id = w->iTransactionID();
    w->FC3_Send(ReadRequest(static_cast<uint16_t>(id), 1, 3, 90, 16));
    Preset().AnnounceSettings(25);
    w->FC3_Send(ReadRequest(static_cast<uint16_t>(id), 1, 3, 25, 6));
    ASSERT_TRUE(PumpUntil([&] { return w->iTransactionID() == id + 1; }));
    EXPECT_EQ(w->SettingStartAddress(), 25);
    EXPECT_EQ(NetworkBoxes(), design);

    ASSERT_TRUE(PumpUntil([&] { return w->iTransactionID() == id + 2; }));
    EXPECT_EQ(w->SettingStartAddress(), 0);
    EXPECT_EQ(NetworkBoxes(),
              (QStringList{"10", "0", "0", "7", "255", "255", "255", "0", "10", "0", "0", "1"}));
    EXPECT_EQ(w->FC3_ResponseFlexGrid->textMatrix(2, 6), "0C");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ReplyHandling, TheIpFilterStateReadSetsTheStatusAndTheRange) {
    Connect();
    NX_K4720B_SetForm& form = SetForm();
    const QStringList design = FilterBoxes();

    // All zero: "Unlock", boxes unchanged.
    form.lblStatus->setText("?");
    Preset().AnnounceSettings(20);
    Read(20, 4);
    EXPECT_EQ(form.lblStatus->text(), "Unlock");
    EXPECT_EQ(FilterBoxes(), design);
    EXPECT_EQ(w->SettingStartAddress(), 0);

    // A range: "Lock" and the boxes.
    const uint16_t range[] = {0x0A01, 0x0203, 0x0A01, 0x02C8};
    for (int i = 0; i < 4; ++i) fake.SetHolding(static_cast<uint16_t>(20 + i), range[i]);
    Preset().AnnounceSettings(20);
    Read(20, 4);
    EXPECT_EQ(form.lblStatus->text(), "Lock");
    EXPECT_EQ(FilterBoxes(), (QStringList{"10", "1", "2", "3", "10", "1", "2", "200"}));

    // An exception: "Exception", its message, the read no longer pending.
    Preset().AnnounceSettings(20);
    fake.Push(fake::Behaviour::Exception(2));
    Read(20, 4);
    EXPECT_EQ(form.lblStatus->text(), "Exception");
    EXPECT_EQ(w->SettingStartAddress(), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith("ILLEGAL DATA ADDRESS\n"));
    EXPECT_EQ(form.lblStatus->textFormat(), Qt::PlainText);
}

TEST_F(ReplyHandling, SettingsWriteRepliesSetTheFilterStatus) {
    Connect();
    QLabel* status = SetForm().lblStatus;
    struct Case {
        const char* name;
        int16_t pending;
        // The pending settings frame is a read still open, not this write.
        bool readOpen;
        uint16_t start;
        std::vector<uint16_t> registers;
        bool exception;
        const char* status;
        int16_t pendingAfter;
    };
    const Case cases[] = {
        {"lock", 20, false, 20, {0x0A01, 0x0203, 0x0A01, 0x02C8}, false, "Lock", 0},
        {"unlock", 24, false, 24, {1}, false, "Unlock", 0},
        {"network write", 25, false, 25, {0x0A00, 7, 0xFFFF, 0xFF00, 0x0A00, 1}, false, "?", 0},
        {"exception to lock", 20, false, 20, {0, 0, 0, 0}, true, "?", 0},
        {"exception to unlock", 24, false, 24, {1}, true, "?", 0},
        {"a command while a filter read is pending", 20, true, 8000, {0x0A0A}, false, "?", 20},
        {"a command while a network read is pending", 25, true, 8000, {0x0A0A}, false, "?", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        status->setText("?");
        messages.shown.clear();
        Preset().Clear();
        if (c.readOpen) {
            Preset().OpenRequest(ReadRequest(0, 1, 3, static_cast<uint16_t>(c.pending), 4),
                                 FunctionCode::FC3, 0, c.pending);
        } else {
            Preset().AnnounceSettings(c.pending);
        }
        if (c.exception) fake.Push(fake::Behaviour::Exception(4));
        Write(c.start, c.registers);
        EXPECT_EQ(status->text(), c.status);
        EXPECT_EQ(w->SettingStartAddress(), c.pendingAfter);
        EXPECT_EQ(messages.shown.size(), c.exception ? 1u : 0u);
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
