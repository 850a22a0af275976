// Requests sent while another waits, on the main window against the fake
// controller: each goes out with a transaction id of its own and each reply
// answers its own request, whatever order, copies or strays the controller
// sends; "Response Arrived" is shown only for a reply that answers a
// request; at most one position query is open.
#include <QTimer>
#include <functional>

#include "../sending/dispatch_fixture.h"

using namespace dispatch_test;

namespace {

// Runs what at ms milliseconds from now, while a wait delivers events.
void At(int ms, std::function<void()> what) {
    QTimer::singleShot(ms, std::move(what));
}

class OneRequestOneReply : public PanelSendTest {
  protected:
    void SetUp() override {
        PanelSendTest::SetUp();
        Connect();
        ShowPanel(QStringLiteral("SET_V"));
    }

    std::vector<uint16_t> IdsOnTheWire() const {
        std::vector<uint16_t> ids;
        for (const fake::Request& r : fake.Requests()) ids.push_back(IdOf(r));
        return ids;
    }
    // The function-code and transaction-id cells of a row of a log.
    static QStringList Cells(const FlexGrid& log, int row) {
        return {log.textMatrix(row, 1), log.textMatrix(row, 5)};
    }
    std::size_t PollsOnTheWire() const { return RequestCount(3); }
};

fake::Behaviour Late(fake::Behaviour b, int ms) {
    b.delayMs = ms;
    return b;
}

}  // namespace

TEST_F(OneRequestOneReply, TheEmergencyStopAndZeroingDuringASendsWaitGoOutWithIdsOfTheirOwn) {
    struct Case {
        const char* what;
        std::function<void()> press;
        std::vector<uint16_t> ids;  // the Send's, then those of what was pressed
    };
    const Case cases[] = {
        {"EMG Stop", [&] { w->cmdEmgStop_Click(); }, {1, 2, 3}},
        {"Zero LP", [&] { w->LP_To_ZERO_Button_Click(); }, {4, 5}},
        {"Zero EP", [&] { w->EP_To_ZERO_Button_Click(); }, {6, 7}},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearRequests();
        // The Send's reply comes after a second; what is pressed 0.3 s into
        // the wait is answered after it.
        fake.Push(fake::Behaviour::Delay(1000));
        At(300, c.press);
        w->Send_Button_Click();

        EXPECT_EQ(IdsOnTheWire(), c.ids);
        // Each reply is logged beside its own request.
        const FlexGrid& requests = *w->FC16_RequestFlexGrid;
        const FlexGrid& replies = *w->FC16_ResponseFlexGrid;
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            ++row;
            EXPECT_EQ(requests.textMatrix(row, 1), replies.textMatrix(row, 1)) << row;
            EXPECT_EQ(replies.textMatrix(row, 5), "10") << row;
        }
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(Panel(4), "Send Status: Response Arrived");
        EXPECT_TRUE(w->Panel->Send_Button->isEnabled());
    }
}

// A request answered inside a Send's wait hands the response-time clock
// back to the Send, which still waits: panel 6 counts on from the Send's
// own start, and the command buttons lock once it has waited more than
// 1000 ms.
TEST_F(OneRequestOneReply, AfterAZeroingAnsweredInsideASendsWaitTimer1CountsOnForTheSend) {
    TestClock clock(20000);
    fake.Push(fake::Behaviour::NoReply());  // the Send
    fake.Push(fake::Behaviour{});           // the zeroing: answered at once
    bool countingAfterZeroing = false;
    QString panel6AfterZeroing;
    std::vector<bool> at1000;
    std::vector<bool> after1000;
    // Each look follows a Timer1 tick that showed the time moved on; the
    // Send's wait ends with Abort.
    StepsInWait steps({{{},
                        [&] {
                            w->LP_To_ZERO_Button_Click();
                            countingAfterZeroing = w->Timer1->isActive();
                            panel6AfterZeroing = Panel(6);
                            clock.now += 600;
                        }},
                       {ResponseTimeShown(600), [&] { clock.now += 400; }},
                       {ResponseTimeShown(1000),
                        [&] {
                            at1000 = CommandButtonsEnabled();
                            clock.now += 1;
                        }},
                       {ResponseTimeShown(1001), [&] { after1000 = CommandButtonsEnabled(); }}},
                      [&] { w->mnu_Abort->trigger(); });
    w->Send_Button_Click();

    EXPECT_EQ(IdsOnTheWire(), (std::vector<uint16_t>{1, 2}));
    // The zeroing was answered, and timed, inside the Send's wait.
    EXPECT_EQ(RowTexts(*w->FC16_ResponseFlexGrid, 2, 1, 5),
              (QStringList{"00  02", "00  00", "00  06", "01", "10"}));
    EXPECT_EQ(panel6AfterZeroing, "(FC16) Response Time:  0 [ms]");
    EXPECT_TRUE(countingAfterZeroing);
    EXPECT_TRUE(steps.allTaken());
    EXPECT_EQ(at1000, kAllEnabled);
    EXPECT_EQ(after1000, kAllDisabled);
    // Abort ended the Send's wait without its reply.
    EXPECT_EQ(Panel(4), "Send Status: No Response");
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_TRUE(messages.shown.empty());
    w->mnu_Resume->trigger();
}

TEST_F(OneRequestOneReply, ACopyOfTheStopsReplyLeavesAWaitingSendWaitingForItsOwn) {
    w->MBResponseTimeout = 1500;
    // The Send gets no reply; the stop's first frame is answered twice.
    fake.Push(fake::Behaviour::NoReply());
    fake.Push(fake::Behaviour::Twice());
    At(300, [&] { w->cmdEmgStop_Click(); });
    messages.answers = {MsgAnswer::Yes};
    QString panel4AtQuestion;
    messages.onShow = [&](const MessageRequest&) { panel4AtQuestion = Panel(4); };
    w->Send_Button_Click();

    EXPECT_EQ(IdsOnTheWire(), (std::vector<uint16_t>{1, 2, 3}));
    // The Send waited until the time-out question, and only it was asked.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Modbus Response Timeout");
    EXPECT_EQ(Panel(4), "Send Status: No Response");
    EXPECT_EQ(w->cmdEmgStop->text(), "Clear Stop");
    // The Send's reply row holds the zeros of a reply that never came.
    EXPECT_EQ(w->FC16_ResponseFlexGrid->textMatrix(1, 1), "00  00");
}

TEST_F(OneRequestOneReply, TwoSendsPressedApartEachGetTheirOwnReplyAndLogRow) {
    // The first Send is refused a second later; the second, pressed 0.3 s
    // into the first one's wait, is accepted (its reply comes after).
    fake.Push(Late(fake::Behaviour::Exception(4), 1000));
    At(300, [&] { w->Send_Button_Click(); });
    w->Send_Button_Click();

    EXPECT_EQ(IdsOnTheWire(), (std::vector<uint16_t>{1, 2}));
    const FlexGrid& replies = *w->FC16_ResponseFlexGrid;
    EXPECT_EQ(Cells(replies, 1), (QStringList{"00  01", "90"}));
    EXPECT_EQ(Cells(replies, 2), (QStringList{"00  02", "10"}));
    // One exception message: the first Send's.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith("SLAVE DEVICE FAILURE"));
}

TEST_F(OneRequestOneReply, OnlyAReplyThatAnswersARequestReadsResponseArrived) {
    struct Case {
        const char* what;
        // Comes at once; the Send's reply only once the test has looked.
        std::function<QByteArray(uint16_t id)> stray;
    };
    const Case cases[] = {
        {"a reply with another id", [](uint16_t) { return Fc16Reply(99, 1, 8000, 4); }},
        {"a function-code-15 reply with the Send's id",
         [](uint16_t id) {
             return ToQ(fake::Frame(id, 1, {15, 0, 0, 0, 4}));
         }},
        {"an exception of function code 15 with the Send's id",
         [](uint16_t id) {
             return ToQ(fake::Frame(id, 1, {0x8F, 4}));
         }},
    };
    uint16_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.Push(SecondReplyGated(c.stray(id), Fc16Reply(id, 1, 8000, 4)));
        // Panel 4 once the wait has taken the stray in.
        QString during;
        StepsInWait steps(fake, {{NextPieceTakenIn(fake), [&] { during = Panel(4); }}});
        w->Send_Button_Click();
        ++id;
        EXPECT_TRUE(steps.allTaken());
        EXPECT_EQ(during, "Send Status: Send Complete");
        EXPECT_EQ(Panel(4), "Send Status: Response Arrived");
    }
    EXPECT_TRUE(messages.shown.empty());

    // A reply that comes after the operator gave up on it answers nothing.
    w->MBResponseTimeout = 300;
    fake.Push(fake::Behaviour::Delay(1500));
    messages.answers = {MsgAnswer::Yes};
    w->Send_Button_Click();
    EXPECT_EQ(Panel(4), "Send Status: No Response");
    ASSERT_TRUE(PumpUntil([&] { return fake.Requests().size() == 4; }));
    PumpFor(1800);
    EXPECT_EQ(Panel(4), "Send Status: No Response");
}

TEST_F(OneRequestOneReply, AConnectionLostDuringALongWaitReadsNoResponse) {
    for (const fake::Behaviour& end : {fake::Behaviour::Close(), fake::Behaviour::Reset()}) {
        SCOPED_TRACE(end.resetConnection ? "reset" : "closed");
        if (w->Winsock1State() != 7) Connect();
        // The controller ends the connection 1.2 s into the wait, long after
        // the send was complete.
        fake.Push(Late(end, 1200));
        w->Send_Button_Click();
        EXPECT_EQ(Panel(4), "Send Status: No Response");
        // A reset may be reported as a socket error, with its question.
        messages.answers = {MsgAnswer::No};
        PumpFor(100);
        EXPECT_NE(Panel(4), "Send Status: Send Complete");
        messages.answers.clear();
    }
}

TEST_F(OneRequestOneReply, APositionQueryLeftUnansweredNeverHasASecondOneBesideIt) {
    // The first query is not answered; a Send's reply re-arms the poll
    // meanwhile.
    PollingOn("50");
    fake.Push(fake::Behaviour::NoReply());
    ASSERT_TRUE(PumpUntil([&] { return PollsOnTheWire() == 1; }));
    w->Send_Button_Click();
    ASSERT_EQ(fake.Requests().back().functionCode(), 16);
    PumpFor(400);
    EXPECT_EQ(PollsOnTheWire(), 1u);

    // Once the query is given up (greying the values), polling goes on.
    w->MBResponseTimeout = 100;
    ASSERT_TRUE(PumpUntil([&] { return PollsOnTheWire() >= 3; }));
    w->TimerSwitchButton_Click();
    EXPECT_TRUE(messages.shown.empty());
}
