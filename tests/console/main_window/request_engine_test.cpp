// The senders FC16_Send, FC3_Send and FC4_Send against the fake controller:
// what goes out, which reply ends a wait, the response-time display, the
// time-out question, the abort mode, the locking of the command buttons,
// and replies that arrive in pieces, together or as garbage. What a reply
// did shows in the frame logs, the panels and the message boxes; the
// transaction ids on the wire show at the controller.
#include <QAbstractEventDispatcher>
#include <QRegularExpression>
#include <ctime>
#include <set>

#include "engine_fixture.h"
#include "sending/send_context.h"

using namespace engine_test;

namespace {

enum class Sender { FC16, FC3, FC4 };

void Send(MotionControlProgrammTest& w, Sender sender, const QByteArray& frame) {
    switch (sender) {
        case Sender::FC16:
            w.FC16_Send(frame);
            break;
        case Sender::FC3:
            w.FC3_Send(frame);
            break;
        case Sender::FC4:
            w.FC4_Send(frame);
            break;
    }
}

// The first cells of a reply row (transaction id to function code) after a
// wait that ended without the reply, as the handler logs the zeros it gets.
const QStringList kNoReplyCells{"00  00", "00  00", "00  00", "00"};

class RequestEngine : public EngineTest {
  protected:
    // The reply row of the request with transaction id, columns 1 (the id)
    // to 5 (the function code).
    QStringList ReplyCells(const FlexGrid& requestLog, const FlexGrid& replyLog, uint16_t id) {
        const int r = LogRowOf(requestLog, id);
        EXPECT_GT(r, 0) << "no request logged with id " << id;
        return RowTexts(replyLog, r, 1, 5);
    }
    QStringList FC16ReplyCells(uint16_t id) {
        return ReplyCells(*w->FC16_RequestFlexGrid, *w->FC16_ResponseFlexGrid, id);
    }
    QStringList FC3ReplyCells(uint16_t id) {
        return ReplyCells(*w->FC3_RequestFlexGrid, *w->FC3_ResponseFlexGrid, id);
    }
};

}  // namespace

TEST_F(RequestEngine, WhileDisconnectedTheSendersSendNothingChangeNothingAndShowNothing) {
    for (bool batch : {false, true}) {
        w->RunBatchInProc = batch;
        w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
        w->FC3_Send(ReadRequest(1, 1, 3, 90, 16));
        w->FC4_Send(ReadRequest(1, 1, 4, 0, 1));
    }
    PumpFor(100);
    EXPECT_EQ(fake.AcceptedConnections(), 0);
    EXPECT_TRUE(fake.Requests().empty());
    // Nothing logged, no reply handled.
    for (FlexGrid* log : {w->FC16_RequestFlexGrid, w->FC16_ResponseFlexGrid, w->FC3_RequestFlexGrid,
                          w->FC3_ResponseFlexGrid})
        EXPECT_EQ(RowTexts(*log, 1, 0, 5), QStringList(6, ""));
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(Panel(4), "");
    EXPECT_EQ(Panel(6), "");
    EXPECT_EQ(CommandButtonsEnabled(), kAllDisabled);
    EXPECT_TRUE(messages.shown.empty());

    // Neither the id nor the log rows moved on: once connected, the first
    // requests carry ids 1 and 2 and take row 1 of their logs.
    Connect();
    w->FC16_Send(Fc16Request(9, 1, 8000, {0x0A0A}));
    w->RunBatchInProc = true;
    w->FC3_Send(ReadRequest(9, 1, 3, 90, 16));
    w->RunBatchInProc = false;
    ASSERT_EQ(fake.Requests().size(), 2u);
    EXPECT_EQ(IdOf(fake.Requests()[0]), 1);
    EXPECT_EQ(IdOf(fake.Requests()[1]), 2);
    EXPECT_EQ(w->FC16_RequestFlexGrid->textMatrix(1, 1), "00  01");
    EXPECT_EQ(w->FC3_RequestFlexGrid->textMatrix(1, 1), "00  02");
}

TEST_F(RequestEngine, EachSenderSendsItsFrameByteForByteAndEndsOnItsReply) {
    fake.SetHolding(90, 0x1234);
    fake.SetHolding(91, 0xABCD);
    fake.SetInput(5, 0x0042);
    struct Case {
        Sender sender;
        QByteArray frame;
        // What the reply's handler shows: its row in the reply log (from the
        // transaction id on), or for function code 4, which is not logged,
        // the input-state value read back into the panel.
        FlexGrid* replyLog;
        QStringList replyRow;
        QString prefix;  // of panel 6 once the wait has ended
    };
    const Case cases[] = {
        {Sender::FC16,
         Fc16Request(1, 2, 8000, {0x0A48, 0x0001, 0xFFFF, 0x8000}),
         w->FC16_ResponseFlexGrid,
         {"00  01", "00  00", "00  06", "02", "10", "1F  40", "00  04"},
         "(FC16) Response Time:  "},
        {Sender::FC3,
         ReadRequest(2, 1, 3, 90, 2),
         w->FC3_ResponseFlexGrid,
         {"00  02", "00  00", "00  07", "01", "03", "04", "12  34", "AB  CD"},
         "(FC03) Response Time:  "},
        {Sender::FC4, ReadRequest(3, 1, 4, 5, 1), nullptr, {}, "Response Time:  "},
    };
    Connect();
    w->TreeString = "GET_RINT_STATE";  // a function-code-4 reply shows its low byte
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.prefix.toStdString());
        // FC3_Send waits only in a batch run; outside one the panel shows
        // what a function-code-4 reply reads back.
        w->RunBatchInProc = c.sender == Sender::FC3;
        fake.ClearRequests();
        fake.Push(fake::Behaviour::Gated());
        // While the reply is held back, panel 6 counts with the FC16 prefix.
        w->StatusPanel(6)->setText("");
        QString during;
        StepsInWait steps(fake,
                          {{[&] { return !Panel(6).isEmpty(); }, [&] { during = Panel(6); }}});

        Send(*w, c.sender, c.frame);

        EXPECT_TRUE(steps.allTaken());
        ASSERT_EQ(fake.Requests().size(), 1u);
        EXPECT_EQ(ToQ(fake.Requests()[0].bytes), c.frame);
        if (c.replyLog) {
            EXPECT_EQ(RowTexts(*c.replyLog, 1, 1, static_cast<int>(c.replyRow.size())), c.replyRow);
        } else {
            EXPECT_EQ(w->Panel->txt_1_Read->text(), "66");
        }
        EXPECT_FALSE(w->Timer1->isActive());
        EXPECT_TRUE(during.startsWith("(FC16) Response Time:  ")) << during.toStdString();
        EXPECT_TRUE(
            QRegularExpression("^" + QRegularExpression::escape(c.prefix) + "\\d+ \\[ms\\]$")
                .match(Panel(6))
                .hasMatch())
            << Panel(6).toStdString();
        EXPECT_EQ(Panel(4), "Send Status: Response Arrived");
        EXPECT_EQ(CommandButtonsEnabled(), kAllEnabled);
    }
    // Function codes 16 and 3 are logged, one row each; 4 is not. The next
    // request carries id 4.
    for (FlexGrid* log : {w->FC16_RequestFlexGrid, w->FC3_RequestFlexGrid}) {
        EXPECT_NE(log->textMatrix(1, 1), "");
        EXPECT_EQ(log->textMatrix(2, 1), "");
    }
    EXPECT_EQ(LogRowOf(*w->FC16_RequestFlexGrid, 3), 0);
    EXPECT_EQ(LogRowOf(*w->FC3_RequestFlexGrid, 3), 0);
    EXPECT_EQ(IdOfNextRequest(), 4);
    EXPECT_TRUE(messages.shown.empty());
}

// A reply with another id answers no open request: it changes nothing
// (not even panel 4), and the wait goes on until the expected reply comes.
TEST_F(RequestEngine, AReplyWithAnotherIdChangesNothingAndOnlyTheExpectedOneEndsTheWait) {
    Connect();
    const QByteArray stale = Fc16Reply(99, 1, 8000, 1);
    const QByteArray expected = Fc16Reply(1, 1, 8000, 1);
    fake.Push(SecondReplyGated(stale, expected));

    // Panel 4 once the wait has taken the stale reply in, before the
    // expected one can come: still the progress of the send.
    QString afterStale;
    StepsInWait steps(fake, {{NextPieceTakenIn(fake), [&] { afterStale = Panel(4); }}});
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));

    EXPECT_TRUE(steps.allTaken());
    EXPECT_EQ(afterStale, "Send Status: Send Complete");
    EXPECT_EQ(Panel(4), "Send Status: Response Arrived");
    // The one reply handled is the expected one.
    EXPECT_EQ(RowTexts(*w->FC16_ResponseFlexGrid, 1, 1, 5),
              (QStringList{"00  01", "00  00", "00  06", "01", "10"}));
    EXPECT_EQ(w->FC16_ResponseFlexGrid->textMatrix(2, 1), "");
    EXPECT_EQ(IdOfNextRequest(), 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RequestEngine, AnExceptionReplyWithTheExpectedIdEndsTheWait) {
    Connect();
    fake.Push(fake::Behaviour::Exception(6));
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
    EXPECT_EQ(RowTexts(*w->FC16_ResponseFlexGrid, 1, 1, 6),
              (QStringList{"00  01", "00  00", "00  03", "01", "90", "06"}));
    EXPECT_EQ(messages.shown.size(), 1u);  // the exception's message
    EXPECT_EQ(IdOfNextRequest(), 2);
}

TEST_F(RequestEngine, AnInteractiveReadReturnsBeforeItsReplyWhichTheDataArrivalHandles) {
    Connect();
    fake.Push(fake::Behaviour::Delay(300));
    w->RunBatchInProc = false;
    w->FC3_Send(ReadRequest(1, 1, 3, 90, 16));

    // Logged in row 1; its reply not handled yet.
    EXPECT_EQ(w->FC3_RequestFlexGrid->textMatrix(1, 1), "00  01");
    EXPECT_EQ(w->FC3_ResponseFlexGrid->textMatrix(1, 1), "");
    EXPECT_FALSE(w->Timer1->isActive());
    ASSERT_TRUE(PumpUntil([&] { return Panel(4) == "Send Status: Send Complete"; }));
    // The read took its id as it went out: a second read sent while the
    // first is outstanding, built with the same id, goes out with the next.
    w->FC3_Send(ReadRequest(1, 1, 3, 90, 16));
    ASSERT_TRUE(AwaitRequests(2));
    EXPECT_EQ(IdOf(fake.Requests()[1]), 2);

    ASSERT_TRUE(PumpUntil([&] { return LogRowOf(*w->FC3_ResponseFlexGrid, 2) == 2; }));
    // The whole reply of 9 + 32 bytes: byte count 32, sixteen registers.
    EXPECT_EQ(RowTexts(*w->FC3_ResponseFlexGrid, 1, 1, 6),
              (QStringList{"00  01", "00  00", "00  23", "01", "03", "20"}));
    EXPECT_EQ(w->FC3_ResponseFlexGrid->textMatrix(1, 22), "00  00");
    EXPECT_EQ(Panel(4), "Send Status: Response Arrived");
    EXPECT_EQ(Panel(6), "");  // no response time for an interactive read
}

TEST_F(RequestEngine, TheTimeOutQuestionRepeatsAfterNoAndAbortsOnYes) {
    Connect();
    // The tick count wraps during the first time-out.
    TestClock clock(0xFFFFF000u);
    clock.Run(25);
    fake.Push(fake::Behaviour::NoReply());
    messages.answers = {MsgAnswer::No, MsgAnswer::Yes};
    std::vector<uint32_t> askedAt;
    messages.onShow = [&](const MessageRequest&) { askedAt.push_back(clock.now); };

    const uint32_t sentAt = clock.now;
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
    const uint32_t doneAt = clock.now;
    clock.Stop();

    // The question twice, and no more: nothing arrived, so nothing arrived
    // malformed.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(Panel(4), "Send Status: No Response");
    for (const MessageRequest& box : {messages.shown[0], messages.shown[1]}) {
        EXPECT_EQ(box.text,
                  "The modbus response timeout setting of 5000 milisecond(s) has elapsed.\n"
                  "Do you like to abort the response?");
        EXPECT_EQ(box.title, "Modbus Response Timeout");
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
        EXPECT_EQ(box.icon, MsgIcon::Critical);
    }
    // Not before the time-out, across the wrap; No waits a full time-out again.
    EXPECT_GT(TicksBetween(sentAt, askedAt[0]), 5000u);
    EXPECT_GT(TicksBetween(askedAt[0], askedAt[1]), 5000u);

    // Yes: the handler logs the zeros it finds; the id moves on all the same.
    EXPECT_EQ(RowTexts(*w->FC16_ResponseFlexGrid, 1, 1, 4), kNoReplyCells);
    EXPECT_FALSE(w->Timer1->isActive());
    // The response time counts from the answer No.
    const QRegularExpressionMatch shown =
        QRegularExpression("^\\(FC16\\) Response Time:  (\\d+) \\[ms\\]$").match(Panel(6));
    ASSERT_TRUE(shown.hasMatch()) << Panel(6).toStdString();
    const uint32_t responseTime = shown.captured(1).toUInt();
    EXPECT_GT(responseTime, 5000u);
    EXPECT_LE(responseTime, TicksBetween(askedAt[0], doneAt));
    EXPECT_LT(responseTime, TicksBetween(sentAt, askedAt[1]));
    EXPECT_EQ(IdOfNextRequest(), 2);
}

TEST_F(RequestEngine, YesTakesTheExpectedReplyThatArrivedWhileTheQuestionWasOpen) {
    Connect();
    w->MBResponseTimeout = 100;
    fake.Push(fake::Behaviour::Delay(400));
    messages.answers = {MsgAnswer::Yes};
    // The reply arrives while the question is open: it answers the request.
    messages.onShow = [&](const MessageRequest&) {
        PumpUntil([&] { return Panel(4) == "Send Status: Response Arrived"; });
    };
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
    EXPECT_EQ(messages.shown.size(), 1u);
    // Its handler logs it, not the zeros of a wait given up.
    EXPECT_EQ(RowTexts(*w->FC16_ResponseFlexGrid, 1, 1, 7),
              (QStringList{"00  01", "00  00", "00  06", "01", "10", "1F  40", "00  01"}));
    EXPECT_EQ(Panel(4), "Send Status: Response Arrived");
    EXPECT_EQ(IdOfNextRequest(), 2);
}

// In the abort mode a wait ends at once, without its reply: panel 4 says no
// response came, and the reply that comes later answers nothing.
TEST_F(RequestEngine, InAbortModeRequestsAreSentWithoutWaitingAndReadRepliesAreNotStored) {
    Connect();
    w->mnu_Abort->trigger();
    ASSERT_TRUE(w->AbortFlag);
    fake.Push(fake::Behaviour::Delay(200));
    fake.Push(fake::Behaviour::Delay(200));

    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
    EXPECT_EQ(Panel(4), "Send Status: No Response");
    EXPECT_EQ(RowTexts(*w->FC16_ResponseFlexGrid, 1, 1, 4), kNoReplyCells);
    EXPECT_EQ(w->FC16_RequestFlexGrid->textMatrix(1, 1), "00  01");
    EXPECT_FALSE(w->Timer1->isActive());

    w->StatusPanel(4)->setText("");
    w->FC4_Send(ReadRequest(2, 1, 4, 0, 1));
    EXPECT_EQ(Panel(4), "Send Status: No Response");
    EXPECT_TRUE(fake.WaitForRequests(2));
    EXPECT_EQ(IdOf(fake.Requests()[1]), 2);

    // An interactive read: its reply is handled, with nothing of it kept:
    // the row holds zeros.
    w->FC3_Send(ReadRequest(3, 1, 3, 90, 16));
    ASSERT_TRUE(AwaitRequests(3));
    EXPECT_EQ(IdOf(fake.Requests()[2]), 3);
    ASSERT_TRUE(PumpUntil([&] { return w->FC3_ResponseFlexGrid->textMatrix(1, 1) != ""; }));
    EXPECT_EQ(RowTexts(*w->FC3_ResponseFlexGrid, 1, 1, 4), kNoReplyCells);
    // The late replies of the write and the input read answered nothing.
    PumpFor(250);
    EXPECT_EQ(w->FC16_ResponseFlexGrid->textMatrix(1, 1), "00  00");
    EXPECT_EQ(fake.Requests().size(), 3u);
    EXPECT_TRUE(messages.shown.empty());

    // Resume: waits again.
    w->mnu_Resume->trigger();
    w->FC16_Send(Fc16Request(4, 1, 8000, {0x0A0A}));
    EXPECT_EQ(RowTexts(*w->FC16_ResponseFlexGrid, 2, 1, 5),
              (QStringList{"00  04", "00  00", "00  06", "01", "10"}));
}

TEST_F(RequestEngine, CommandButtonsLockAfter1000MsWithoutAReplyAndTheReplyReleasesThem) {
    Connect();
    ASSERT_EQ(CommandButtonsEnabled(), kAllEnabled);
    TestClock clock(5000);
    fake.Push(fake::Behaviour::Gated());
    std::vector<bool> at1000;
    std::vector<bool> after1000;
    // Each look follows a Timer1 tick that showed the time moved on.
    StepsInWait steps(fake,
                      {{{}, [&] { clock.now += 1000; }},
                       {ResponseTimeShown(1000),
                        [&] {
                            at1000 = CommandButtonsEnabled();  // not more than 1000 ms yet
                            clock.now += 1;
                        }},
                       {ResponseTimeShown(1001), [&] { after1000 = CommandButtonsEnabled(); }}});

    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));

    EXPECT_TRUE(steps.allTaken());
    EXPECT_EQ(at1000, kAllEnabled);
    EXPECT_EQ(after1000, kAllDisabled);
    EXPECT_EQ(CommandButtonsEnabled(), kAllEnabled);
    EXPECT_TRUE(ButtonsReady());
    EXPECT_TRUE(messages.shown.empty());
}

// While polling is on, the switch is left out of the lock: switching
// polling off sends nothing, so the operator can do it however long a
// request waits.
TEST_F(RequestEngine, ALongWaitLeavesThePollingSwitchFreeToTurnPollingOff) {
    Connect();
    w->TextBox_TimeInterval->setText("60000");
    w->TimerSwitchButton_Click();
    ASSERT_EQ(w->TimerSwitchButton->text(), "Disable");
    TestClock clock(5000);
    fake.Push(fake::Behaviour::Gated());
    std::vector<bool> locked;
    const auto lookAndSwitchOff = [&] {
        locked = CommandButtonsEnabled();
        if (w->TimerSwitchButton->isEnabled()) w->TimerSwitchButton->click();
    };
    StepsInWait steps(
        fake, {{{}, [&] { clock.now += 1001; }}, {ResponseTimeShown(1001), lookAndSwitchOff}});

    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));

    EXPECT_TRUE(steps.allTaken());
    // Send, "&Send", both zero buttons and "Current Values" locked; the
    // switch not, and its click took effect.
    EXPECT_EQ(locked, (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_EQ(w->TimerSwitchButton->text(), "Enable");
    EXPECT_FALSE(w->PollingFlag);
    EXPECT_FALSE(w->CurrentPositionTimer->isActive());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RequestEngine, AReplyInPiecesIsCollectedUntilWhole) {
    Connect();
    fake.Push(fake::Behaviour::Split({3, 5}));
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A, 0, 0}));
    EXPECT_EQ(RowTexts(*w->FC16_ResponseFlexGrid, 1, 1, 7),
              (QStringList{"00  01", "00  00", "00  06", "01", "10", "1F  40", "00  03"}));
    EXPECT_EQ(IdOfNextRequest(), 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RequestEngine, TwoRepliesArrivingTogetherAreRoutedOneAfterTheOther) {
    Connect();
    fake.SetHolding(90, 7);
    // A position poll and a write, both built with id 1, go out with ids 1
    // and 2; both replies come in one piece, the poll's first. The poll's
    // reply is handled on arrival, the write's ends the write's wait.
    fake.Push(fake::Behaviour::JoinWithNext());
    w->RunBatchInProc = false;
    w->MBResponseTimeout = 2000;
    w->FC3_Send(ReadRequest(1, 1, 3, 90, 1));
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));

    EXPECT_EQ(RowTexts(*w->FC3_ResponseFlexGrid, 1, 1, 7),
              (QStringList{"00  01", "00  00", "00  05", "01", "03", "02", "00  07"}));
    EXPECT_EQ(RowTexts(*w->FC16_ResponseFlexGrid, 1, 1, 7),
              (QStringList{"00  02", "00  00", "00  06", "01", "10", "1F  40", "00  01"}));
    EXPECT_EQ(IdOfNextRequest(), 3);
    EXPECT_TRUE(messages.shown.empty());
}

// A position query and a batch run's read of the same function code, one
// sent while the other is outstanding, carry ids of their own; the query's
// reply, arriving first, answers the query, and the read's reply the read
// that waits.
TEST_F(RequestEngine, AQueryAndAReadSentTogetherEachTakeTheReplyWithTheirId) {
    Connect();
    fake.SetHolding32(310, 77);
    w->RunBatchInProc = true;
    fake.Push(fake::Behaviour{});            // the query: answered at once
    fake.Push(fake::Behaviour::Delay(150));  // the read: later
    w->CurrentValuesButton->click();
    ASSERT_EQ(w->FC3_RequestFlexGrid->textMatrix(1, 1), "00  01");
    w->FC3_Send(ReadRequest(1, 1, 3, 310, 2));

    ASSERT_EQ(fake.Requests().size(), 2u);
    EXPECT_EQ(IdOf(fake.Requests()[1]), 2);
    const FlexGrid& log = *w->FC3_ResponseFlexGrid;
    EXPECT_EQ(RowTexts(log, 1, 1, 6),  // the query's 16 registers
              (QStringList{"00  01", "00  00", "00  23", "01", "03", "20"}));
    EXPECT_EQ(RowTexts(log, 2, 1, 6),  // the read's 2
              (QStringList{"00  02", "00  00", "00  07", "01", "03", "04"}));
    EXPECT_EQ(log.textMatrix(2, 8), "00  4D");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RequestEngine, APollReplyHandledDuringASendsWaitDoesNotStrandTheSend) {
    Connect();
    w->RunBatchInProc = false;
    fake.Push(fake::Behaviour{});            // the poll: answered at once
    fake.Push(fake::Behaviour::Delay(150));  // the write: later
    w->FC3_Send(ReadRequest(1, 1, 3, 90, 16));
    w->MBResponseTimeout = 2000;
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));

    EXPECT_TRUE(messages.shown.empty());  // no false time-out
    EXPECT_EQ(w->FC3_ResponseFlexGrid->textMatrix(1, 1), "00  01");
    EXPECT_EQ(RowTexts(*w->FC16_ResponseFlexGrid, 1, 1, 7),
              (QStringList{"00  02", "00  00", "00  06", "01", "10", "1F  40", "00  01"}));
    EXPECT_EQ(IdOfNextRequest(), 3);
}

TEST_F(RequestEngine, GarbageIsDroppedAndTheNextExchangeIsUnharmed) {
    struct Case {
        const char* name;
        fake::Behaviour behaviour;
    };
    const Case cases[] = {
        {"protocol id not 0", fake::Behaviour::Raw({0, 1, 0, 5, 0, 6, 1, 16, 0x1F, 0x40, 0, 1})},
        {"length field 1", fake::Behaviour::OversizedLength(1)},
        {"length field 300", fake::Behaviour::OversizedLength(300)},
        {"not a frame at all", fake::Behaviour::Raw(fake::Bytes(20, 0xFF))},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        messages.answers = {MsgAnswer::Yes};
        fake.Push(c.behaviour);
        w->MBResponseTimeout = 150;
        w->FC16_Send(Fc16Request(0, 1, 8000, {0x0A0A}));
        const uint16_t id = LastId();
        // The time-out question only: what arrived was no reply.
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(Panel(4), "Send Status: No Response");
        EXPECT_EQ(FC16ReplyCells(id).mid(0, 4), kNoReplyCells);

        // The next exchange gets the usual time-out, so that a slow run (the
        // sanitizer build on a busy machine) cannot ask the question again.
        w->MBResponseTimeout = 5000;
        w->FC16_Send(Fc16Request(0, 1, 8000, {0x0A0A}));
        const uint16_t next = LastId();
        ASSERT_EQ(next, id + 1);
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(FC16ReplyCells(next),
                  (QStringList{IdCell(next), "00  00", "00  06", "01", "10"}));
    }
}

TEST_F(RequestEngine, AnIncompleteReplyOlderThanTheTimeOutIsDroppedBeforeTheNextReply) {
    Connect();
    w->MBResponseTimeout = 150;
    messages.answers = {MsgAnswer::Yes};
    fake.Push(fake::Behaviour::Short(9));  // three bytes never come
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
    ASSERT_EQ(messages.shown.size(), 1u);  // the question only
    EXPECT_EQ(RowTexts(*w->FC16_ResponseFlexGrid, 1, 1, 4), kNoReplyCells);

    ASSERT_TRUE(w->TimeDelay(200));
    w->FC16_Send(Fc16Request(2, 1, 8000, {0x0A0A}));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(RowTexts(*w->FC16_ResponseFlexGrid, 2, 1, 7),
              (QStringList{"00  02", "00  00", "00  06", "01", "10", "1F  40", "00  01"}));
}

TEST_F(RequestEngine, TheProgramEndingDuringAWaitEndsItWithoutAHandlerOrABox) {
    Connect();
    fake.Push(fake::Behaviour::NoReply());
    QTimer::singleShot(50, [] { EndProgram(); });
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
    // No handler logged a reply row, nor did the wait say no response came.
    EXPECT_EQ(w->FC16_RequestFlexGrid->textMatrix(1, 1), "00  01");
    EXPECT_EQ(w->FC16_ResponseFlexGrid->textMatrix(1, 1), "");
    EXPECT_NE(Panel(4), "Send Status: No Response");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RequestEngine, TheWaitSleepsOnTheSocketNeverInTheEventLoopYetDeliversEventsBetweenSlices) {
    struct Case {
        const char* name;
        std::vector<fake::Behaviour> behaviours;
        // What the operator does 30 ms into the wait.
        std::function<void()> during;
        // The reply row of the case's first request, transaction id to
        // function code, and the ids of the case's requests on the wire.
        QStringList replyCells;
        std::vector<uint16_t> ids;
        bool endsAtAbort;  // the wait ends in the pass that delivers Abort
    };
    Connect();
    const Case cases[] = {
        {"a reply 60 ms late",
         {fake::Behaviour::Delay(60)},
         {},
         {"00  01", "00  00", "00  06", "01", "10"},
         {1},
         false},
        {"Abort while the controller is silent",
         {fake::Behaviour::NoReply()},
         [&] { w->mnu_Abort->trigger(); },
         kNoReplyCells + QStringList{"00"},
         {2},
         true},
        // The second request carries an id of its own; its reply ends its
        // own wait only, and the first goes on waiting until Abort: it ends
        // with the zeros of a wait given up, not with the second one's reply.
        {"a second Send while the controller is silent",
         {fake::Behaviour::NoReply(), fake::Behaviour{}},
         [&] {
             w->FC16_Send(Fc16Request(3, 1, 8000, {0x0A0A}));
             w->mnu_Abort->trigger();
         },
         kNoReplyCells + QStringList{"00"},
         {3, 4},
         false},
    };
    int16_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->mnu_Resume->trigger();
        for (const fake::Behaviour& b : c.behaviours) fake.Push(b);
        int sleeps = 0;
        const QMetaObject::Connection sleeping =
            QObject::connect(QAbstractEventDispatcher::instance(),
                             &QAbstractEventDispatcher::aboutToBlock, [&] { ++sleeps; });
        // Counts the passes of event delivery.
        int passes = 0;
        QTimer pass;
        pass.setInterval(0);
        QObject::connect(&pass, &QTimer::timeout, [&] { ++passes; });
        int passesAtEvent = -1;
        QTimer operatorAction;
        operatorAction.setSingleShot(true);
        QObject::connect(&operatorAction, &QTimer::timeout, [&] {
            passesAtEvent = passes;
            if (c.during) c.during();
        });
        QElapsedTimer wall;
        wall.start();
        pass.start();
        operatorAction.start(30);
        w->FC16_Send(Fc16Request(id, 1, 8000, {0x0A0A}));
        const qint64 elapsed = wall.elapsed();
        pass.stop();
        QObject::disconnect(sleeping);

        EXPECT_EQ(sleeps, 0);
        const std::vector<fake::Request> requests = fake.Requests();
        ASSERT_GE(requests.size(), c.ids.size());
        std::vector<uint16_t> ids;
        for (std::size_t i = requests.size() - c.ids.size(); i < requests.size(); ++i)
            ids.push_back(IdOf(requests[i]));
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(FC16ReplyCells(c.ids[0]), c.replyCells);
        // Events were delivered during the wait; a slice blocks, so there
        // are not many more passes than milliseconds.
        EXPECT_GE(passesAtEvent, 1);
        EXPECT_LE(passes, elapsed + 2);
        // Abort ends the wait in the pass that delivered it.
        if (c.endsAtAbort) {
            EXPECT_LE(passes, passesAtEvent + 1);
        }
        id = static_cast<int16_t>(c.ids.back() + 1);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RequestEngine, TheSendStatusShowsOnlyForARequestStillUnansweredAFrameAfterItWentOut) {
    Connect();
    ASSERT_EQ(Panel(4), "Send Status: Ready");
    // Panel 4 as each pass of event delivery finds it.
    std::vector<QString> seen;
    QTimer sample;
    sample.setInterval(0);
    QObject::connect(&sample, &QTimer::timeout, [&] {
        if (seen.empty() || seen.back() != Panel(4)) seen.push_back(Panel(4));
    });
    sample.start();

    // The tick count stands still: the reply comes within the frame.
    {
        TestClock clock(70000);
        fake.Push(fake::Behaviour::Delay(60));
        w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
        PumpFor(40);
    }
    EXPECT_EQ(seen, (std::vector<QString>{"Send Status: Ready", "Send Status: Response Arrived"}));

    // A frame of the tick count goes by before the reply.
    seen.clear();
    {
        TestClock clock(80000);
        fake.Push(fake::Behaviour::Gated());
        StepsInWait steps(
            fake,
            {{{}, [&] { clock.now += 16; }},
             {[&] { return !seen.empty() && seen.back() == "Send Status: Send Complete"; }, {}}});
        w->FC16_Send(Fc16Request(2, 1, 8000, {0x0A0A}));
        EXPECT_TRUE(steps.allTaken());
        PumpFor(40);
    }
    EXPECT_EQ(seen,
              (std::vector<QString>{"Send Status: Response Arrived", "Send Status: Send Complete",
                                    "Send Status: Response Arrived"}));
    EXPECT_TRUE(messages.shown.empty());
}

// The connection ending while a reply is awaited ends the wait at once: no
// time-out question (the time-out is shorter than the test would take to
// ask it), the handler closes the exchange on zeros, and the sender is told
// the connection was lost. Each way the connection can end.
TEST_F(RequestEngine, TheConnectionEndingDuringAWaitEndsItAtOnceWithoutTheQuestion) {
    struct Case {
        const char* name;
        fake::Behaviour behaviour;
        // What the operator does 30 ms into the wait.
        std::function<void()> during;
        const char* tcpStatus;  // status panel 2 afterwards
    };
    const Case cases[] = {
        {"the controller closes it", fake::Behaviour::Close(), {}, " Remote Disconnected"},
        {"the controller resets it", fake::Behaviour::Reset(), {}, nullptr},
        {"the toolbar's Disconnect", fake::Behaviour::NoReply(),
         [&] { w->Toolbar1_ButtonClick(w->ToolbarButton(QStringLiteral("ConnectDisconnect"))); },
         "TCP/IP Status: Disconnected"},
        {"the menu's Disconnect", fake::Behaviour::NoReply(), [&] { w->mnu_Disconnect->trigger(); },
         "TCP/IP Status: Disconnected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connect();
        w->MBResponseTimeout = 500;
        fake.Push(c.behaviour);
        messages.shown.clear();
        if (c.during) QTimer::singleShot(30, c.during);
        const std::size_t sent = fake.Requests().size();
        const SendOutcome outcome =
            w->Roads().sender.Send(FunctionCode::FC16, Fc16Request(0, 1, 8000, {0x0A0A}));

        EXPECT_EQ(outcome, SendOutcome::ConnectionLost);
        EXPECT_EQ(w->Winsock1State(), 0);
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("|").toStdString();
        // One request per case: the ids on the wire run on across the
        // connections, and the handler logged the zeros of the missing reply.
        ASSERT_EQ(fake.Requests().size(), sent + 1);
        const uint16_t id = IdOf(fake.Requests()[sent]);
        EXPECT_EQ(id, sent + 1);
        EXPECT_EQ(FC16ReplyCells(id).mid(0, 4), kNoReplyCells);
        EXPECT_FALSE(w->Timer1->isActive());
        if (c.tcpStatus) {
            EXPECT_EQ(Panel(2), c.tcpStatus);
        }
        // A reset may be reported as a socket error, with its question.
        messages.answers = {MsgAnswer::No};
        PumpFor(50);
        messages.answers.clear();
    }
}

// A reply answers the request it belongs to: one whose function code is
// not its request's (function code 15, or its exception form 0x8F, to a
// function-code-16 request) answers nothing, and the wait goes on to its
// own reply.
TEST_F(RequestEngine, AReplyOfAnotherFunctionCodeDoesNotEndTheWait) {
    Connect();
    for (uint8_t functionCode : {uint8_t{15}, uint8_t{0x8F}, uint8_t{3}}) {
        SCOPED_TRACE(int(functionCode));
        // The wrong reply carries the id the request is about to take.
        const uint16_t id = NextId();
        const QByteArray wrong =
            functionCode == 0x8F
                ? ToQ(fake::Frame(static_cast<uint16_t>(id), 1, {functionCode, 2}))
                : ToQ(fake::Frame(static_cast<uint16_t>(id), 1, {functionCode, 0x1F, 0x40, 0, 1}));
        const QByteArray right = Fc16Reply(static_cast<uint16_t>(id), 1, 8000, 1);
        fake.Push(SecondReplyGated(wrong, right));
        // The wait goes on once it has taken the wrong reply in; the right
        // one comes only then.
        StepsInWait steps(fake, {{NextPieceTakenIn(fake), {}}});
        w->FC16_Send(Fc16Request(static_cast<uint16_t>(id), 1, 8000, {0x0A0A}));
        ASSERT_EQ(LastId(), id);
        EXPECT_TRUE(steps.allTaken());
        // The handler got the right reply: its function code, not the wrong one's.
        EXPECT_EQ(FC16ReplyCells(id), (QStringList{IdCell(id), "00  00", "00  06", "01", "10"}));
    }
    // No exception reply was handled: no exception message.
    EXPECT_TRUE(messages.shown.empty());
}
