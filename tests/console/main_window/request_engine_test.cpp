// The senders FC16_Send, FC3_Send and FC4_Send against the fake controller:
// what goes out, which reply ends a wait, the response-time display, the
// time-out question, the abort mode, the locking of the command buttons,
// and replies that arrive in pieces, together or as garbage.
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

const QByteArray kTenZeros(10, '\0');

class RequestEngine : public EngineTest {};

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
    EXPECT_EQ(w->iTransactionID(), 1);
    EXPECT_EQ(w->lCounterFC16(), 0);
    EXPECT_EQ(w->lCounterFC3(), 0);
    for (const QByteArray* reply :
         {&w->FC16ReplyBuffer(), &w->FC3ReplyBuffer(), &w->FC4ReplyBuffer()})
        EXPECT_EQ(*reply, QByteArray(2, '\0'));
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(Panel(4), "");
    EXPECT_EQ(Panel(6), "");
    EXPECT_EQ(CommandButtonsEnabled(), kAllDisabled);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RequestEngine, EachSenderSendsItsFrameByteForByteAndEndsOnItsReply) {
    fake.SetHolding(90, 0x1234);
    fake.SetHolding(91, 0xABCD);
    fake.SetInput(5, 0x0042);
    struct Case {
        Sender sender;
        QByteArray frame;
        QByteArray reply;
        QString prefix;  // of panel 6 once the wait has ended
    };
    const Case cases[] = {
        {Sender::FC16, Fc16Request(1, 2, 8000, {0x0A48, 0x0001, 0xFFFF, 0x8000}),
         Fc16Reply(1, 2, 8000, 4), "(FC16) Response Time:  "},
        {Sender::FC3, ReadRequest(2, 1, 3, 90, 2),
         ToQ(fake::Frame(2, 1, {3, 4, 0x12, 0x34, 0xAB, 0xCD})), "(FC03) Response Time:  "},
        {Sender::FC4, ReadRequest(3, 1, 4, 5, 1), ToQ(fake::Frame(3, 1, {4, 2, 0x00, 0x42})),
         "Response Time:  "},
    };
    Connect();
    w->RunBatchInProc = true;  // FC3_Send waits only in a batch run
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.prefix.toStdString());
        fake.ClearRequests();
        fake.Push(fake::Behaviour::Delay(150));
        // While the reply is outstanding, panel 6 counts with the FC16 prefix.
        QString during;
        QTimer sample;
        sample.setSingleShot(true);
        QObject::connect(&sample, &QTimer::timeout, [&] { during = Panel(6); });
        sample.start(80);

        Send(*w, c.sender, c.frame);

        ASSERT_EQ(fake.Requests().size(), 1u);
        EXPECT_EQ(ToQ(fake.Requests()[0].bytes), c.frame);
        const QByteArray& buffer = c.sender == Sender::FC16  ? w->FC16ReplyBuffer()
                                   : c.sender == Sender::FC3 ? w->FC3ReplyBuffer()
                                                             : w->FC4ReplyBuffer();
        EXPECT_EQ(buffer, c.reply);
        EXPECT_EQ(w->iTransactionID(), static_cast<int16_t>(i + 2));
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
    // Function codes 16 and 3 are logged; 4 is not.
    EXPECT_EQ(w->lCounterFC16(), 1);
    EXPECT_EQ(w->lCounterFC3(), 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RequestEngine, AReplyWithAnotherIdIsStoredButOnlyTheExpectedOneEndsTheWait) {
    Connect();
    const QByteArray stale = Fc16Reply(99, 1, 8000, 1);
    const QByteArray expected = Fc16Reply(1, 1, 8000, 1);
    fake.Push(TwoRepliesApart(stale, expected, 300));

    bool returned = false;
    bool staleSeenWhileWaiting = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (w->FC16ReplyBuffer() == stale) staleSeenWhileWaiting = !returned;
    });
    watch.start(2);
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
    returned = true;

    EXPECT_TRUE(staleSeenWhileWaiting);
    EXPECT_EQ(w->FC16ReplyBuffer(), expected);
    EXPECT_EQ(w->iTransactionID(), 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RequestEngine, AnExceptionReplyWithTheExpectedIdEndsTheWait) {
    Connect();
    fake.Push(fake::Behaviour::Exception(6));
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
    EXPECT_EQ(w->FC16ReplyBuffer(), ToQ(fake::Frame(1, 1, {0x90, 6})));
    EXPECT_EQ(w->iTransactionID(), 2);
}

TEST_F(RequestEngine, AnInteractiveReadReturnsBeforeItsReplyWhichTheDataArrivalHandles) {
    Connect();
    fake.Push(fake::Behaviour::Delay(300));
    w->RunBatchInProc = false;
    w->FC3_Send(ReadRequest(1, 1, 3, 90, 16));

    EXPECT_EQ(w->lCounterFC3(), 1);
    EXPECT_EQ(w->iTransactionID(), 1);
    EXPECT_EQ(w->FC3ReplyBuffer(), QByteArray(2, '\0'));
    EXPECT_FALSE(w->Timer1->isActive());
    ASSERT_TRUE(PumpUntil([&] { return Panel(4) == "Send Status: Send Complete"; }));
    ASSERT_TRUE(PumpUntil([&] { return w->iTransactionID() == 2; }));
    EXPECT_EQ(w->FC3ReplyBuffer().size(), 9 + 32);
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

    // Yes: the handler finds 10 zero bytes; the id advances all the same.
    EXPECT_EQ(w->FC16ReplyBuffer(), kTenZeros);
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->iTransactionID(), 2);
    // The response time counts from the answer No.
    const QRegularExpressionMatch shown =
        QRegularExpression("^\\(FC16\\) Response Time:  (\\d+) \\[ms\\]$").match(Panel(6));
    ASSERT_TRUE(shown.hasMatch()) << Panel(6).toStdString();
    const uint32_t responseTime = shown.captured(1).toUInt();
    EXPECT_GT(responseTime, 5000u);
    EXPECT_LE(responseTime, TicksBetween(askedAt[0], doneAt));
    EXPECT_LT(responseTime, TicksBetween(sentAt, askedAt[1]));
}

TEST_F(RequestEngine, YesTakesTheExpectedReplyThatArrivedWhileTheQuestionWasOpen) {
    Connect();
    w->MBResponseTimeout = 100;
    fake.Push(fake::Behaviour::Delay(400));
    const QByteArray expected = Fc16Reply(1, 1, 8000, 1);
    messages.answers = {MsgAnswer::Yes};
    messages.onShow = [&](const MessageRequest&) {
        PumpUntil([&] { return w->FC16ReplyBuffer() == expected; });
    };
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(w->FC16ReplyBuffer(), expected);
    EXPECT_EQ(w->iTransactionID(), 2);
}

TEST_F(RequestEngine, InAbortModeRequestsAreSentWithoutWaitingAndReadRepliesAreNotStored) {
    Connect();
    w->mnu_Abort->trigger();
    ASSERT_TRUE(w->AbortFlag);
    fake.Push(fake::Behaviour::Delay(200));
    fake.Push(fake::Behaviour::Delay(200));

    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
    EXPECT_EQ(w->FC16ReplyBuffer(), kTenZeros);
    EXPECT_EQ(w->iTransactionID(), 2);
    EXPECT_EQ(w->lCounterFC16(), 1);
    EXPECT_FALSE(w->Timer1->isActive());

    w->FC4_Send(ReadRequest(2, 1, 4, 0, 1));
    EXPECT_EQ(w->FC4ReplyBuffer(), kTenZeros);
    EXPECT_EQ(w->iTransactionID(), 3);
    EXPECT_TRUE(fake.WaitForRequests(2));

    // An interactive read: its reply is handled but not kept.
    w->FC3_Send(ReadRequest(3, 1, 3, 90, 16));
    ASSERT_TRUE(PumpUntil([&] { return w->iTransactionID() == 4; }));
    EXPECT_TRUE(w->FC3ReplyBuffer().isEmpty());
    EXPECT_EQ(fake.Requests().size(), 3u);
    EXPECT_TRUE(messages.shown.empty());

    // Resume: waits again.
    w->mnu_Resume->trigger();
    w->FC16_Send(Fc16Request(4, 1, 8000, {0x0A0A}));
    EXPECT_EQ(w->FC16ReplyBuffer(), Fc16Reply(4, 1, 8000, 1));
}

TEST_F(RequestEngine, CommandButtonsLockAfter1000MsWithoutAReplyAndTheReplyReleasesThem) {
    Connect();
    ASSERT_EQ(CommandButtonsEnabled(), kAllEnabled);
    TestClock clock(5000);
    fake.Push(fake::Behaviour::Delay(450));
    std::vector<bool> at1000;
    std::vector<bool> after1000;
    QTimer::singleShot(50, [&] { clock.now += 1000; });
    QTimer::singleShot(120,
                       [&] { at1000 = CommandButtonsEnabled(); });  // not more than 1000 ms yet
    QTimer::singleShot(150, [&] { clock.now += 1; });
    QTimer::singleShot(300, [&] { after1000 = CommandButtonsEnabled(); });

    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));

    EXPECT_EQ(at1000, kAllEnabled);
    EXPECT_EQ(after1000, kAllDisabled);
    EXPECT_EQ(CommandButtonsEnabled(), kAllEnabled);
    EXPECT_TRUE(w->EnableSendButton);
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
    fake.Push(fake::Behaviour::Delay(300));
    std::vector<bool> locked;
    QTimer::singleShot(50, [&] { clock.now += 1001; });
    QTimer::singleShot(150, [&] {
        locked = CommandButtonsEnabled();
        if (w->TimerSwitchButton->isEnabled()) w->TimerSwitchButton->click();
    });

    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));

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
    EXPECT_EQ(w->FC16ReplyBuffer(), Fc16Reply(1, 1, 8000, 3));
    EXPECT_EQ(w->iTransactionID(), 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RequestEngine, TwoRepliesArrivingTogetherAreRoutedOneAfterTheOther) {
    Connect();
    fake.SetHolding(90, 7);
    // A position poll and a write go out with the same id; both replies come
    // in one piece, the poll's first. The poll reply advances iTransactionID,
    // yet the write's wait still ends on the id its frame carries.
    fake.Push(fake::Behaviour::JoinWithNext());
    w->RunBatchInProc = false;
    w->MBResponseTimeout = 2000;
    w->FC3_Send(ReadRequest(1, 1, 3, 90, 1));
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));

    EXPECT_EQ(w->FC3ReplyBuffer(), ToQ(fake::Frame(1, 1, {3, 2, 0, 7})));
    EXPECT_EQ(w->FC16ReplyBuffer(), Fc16Reply(1, 1, 8000, 1));
    EXPECT_EQ(w->iTransactionID(), 3);
    EXPECT_TRUE(messages.shown.empty());
}

// A position query and a batch run's read go out with the same id and
// function code; the query's reply, arriving first, answers the query and
// not the read that waits, because its byte count is the query's.
TEST_F(RequestEngine, RequestsWithTheSameIdAreToldApartByWhatTheirRepliesEcho) {
    Connect();
    fake.SetHolding32(310, 77);
    w->RunBatchInProc = true;
    fake.Push(fake::Behaviour{});            // the query: answered at once
    fake.Push(fake::Behaviour::Delay(150));  // the read: later
    const int16_t id = w->iTransactionID();
    w->CurrentValuesButton->click();
    ASSERT_EQ(w->lCounterFC3(), 1);
    w->FC3_Send(ReadRequest(static_cast<uint16_t>(id), 1, 3, 310, 2));

    ASSERT_TRUE(PumpUntil([&] { return w->iTransactionID() == id + 2; }));
    const FlexGrid& log = *w->FC3_ResponseFlexGrid;
    EXPECT_EQ(log.textMatrix(1, 6), "20");  // the query's 16 registers
    EXPECT_EQ(log.textMatrix(2, 6), "04");  // the read's 2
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
    EXPECT_EQ(w->FC16ReplyBuffer(), Fc16Reply(1, 1, 8000, 1));
    EXPECT_EQ(w->iTransactionID(), 3);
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
        const int16_t id = w->iTransactionID();
        w->MBResponseTimeout = 150;
        w->FC16_Send(Fc16Request(id, 1, 8000, {0x0A0A}));
        // The time-out question only: what arrived was no reply.
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(w->FC16ReplyBuffer(), kTenZeros);

        // The next exchange gets the usual time-out, so that a slow run (the
        // sanitizer build on a busy machine) cannot ask the question again.
        w->MBResponseTimeout = 5000;
        const int16_t next = w->iTransactionID();
        ASSERT_EQ(next, id + 1);
        w->FC16_Send(Fc16Request(next, 1, 8000, {0x0A0A}));
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(w->FC16ReplyBuffer(), Fc16Reply(next, 1, 8000, 1));
    }
}

TEST_F(RequestEngine, AnIncompleteReplyOlderThanTheTimeOutIsDroppedBeforeTheNextReply) {
    Connect();
    w->MBResponseTimeout = 150;
    messages.answers = {MsgAnswer::Yes};
    fake.Push(fake::Behaviour::Short(9));  // three bytes never come
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
    ASSERT_EQ(messages.shown.size(), 1u);  // the question only
    EXPECT_EQ(w->FC16ReplyBuffer(), kTenZeros);

    ASSERT_TRUE(w->TimeDelay(200));
    w->FC16_Send(Fc16Request(2, 1, 8000, {0x0A0A}));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(w->FC16ReplyBuffer(), Fc16Reply(2, 1, 8000, 1));
}

TEST_F(RequestEngine, TheProgramEndingDuringAWaitEndsItWithoutAHandlerOrABox) {
    Connect();
    fake.Push(fake::Behaviour::NoReply());
    QTimer::singleShot(50, [] { EndProgram(); });
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));
    EXPECT_EQ(w->iTransactionID(), 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RequestEngine, TheWaitSleepsOnTheSocketNeverInTheEventLoopYetDeliversEventsBetweenSlices) {
    struct Case {
        const char* name;
        std::vector<fake::Behaviour> behaviours;
        // What the operator does 30 ms into the wait.
        std::function<void()> during;
        QByteArray reply;  // left in the reply buffer
        int16_t id;        // iTransactionID afterwards
        bool endsAtAbort;  // the wait ends in the pass that delivers Abort
    };
    Connect();
    const Case cases[] = {
        {"a reply 60 ms late",
         {fake::Behaviour::Delay(60)},
         {},
         Fc16Reply(1, 1, 8000, 1),
         2,
         false},
        {"Abort while the controller is silent",
         {fake::Behaviour::NoReply()},
         [&] { w->mnu_Abort->trigger(); },
         kTenZeros,
         3,
         true},
        // The second request carries the same id; its reply ends its own
        // wait only, and the first goes on waiting until Abort: it ends with
        // the zeros of a wait given up, not with the second one's reply.
        {"a second Send while the controller is silent",
         {fake::Behaviour::NoReply(), fake::Behaviour{}},
         [&] {
             w->FC16_Send(Fc16Request(3, 1, 8000, {0x0A0A}));
             w->mnu_Abort->trigger();
         },
         kTenZeros,
         5,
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
        EXPECT_EQ(w->FC16ReplyBuffer(), c.reply);
        EXPECT_EQ(w->iTransactionID(), c.id);
        // Events were delivered during the wait; a slice blocks, so there
        // are not many more passes than milliseconds.
        EXPECT_GE(passesAtEvent, 1);
        EXPECT_LE(passes, elapsed + 2);
        // Abort ends the wait in the pass that delivered it.
        if (c.endsAtAbort) {
            EXPECT_LE(passes, passesAtEvent + 1);
        }
        id = c.id;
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
        QTimer::singleShot(20, [&] { clock.now += 16; });
        fake.Push(fake::Behaviour::Delay(120));
        w->FC16_Send(Fc16Request(2, 1, 8000, {0x0A0A}));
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
        const int16_t id = w->iTransactionID();
        const SendOutcome outcome =
            w->Roads().sender.Send(FunctionCode::FC16, Fc16Request(id, 1, 8000, {0x0A0A}));

        EXPECT_EQ(outcome, SendOutcome::ConnectionLost);
        EXPECT_EQ(w->Winsock1State(), 0);
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("|").toStdString();
        EXPECT_EQ(w->FC16ReplyBuffer(), kTenZeros);
        EXPECT_EQ(w->iTransactionID(), id + 1);
        EXPECT_EQ(w->FC16_ResponseFlexGrid->textMatrix(w->lCounterFC16(), 1), "00  00");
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
        const int16_t id = w->iTransactionID();
        const QByteArray wrong =
            functionCode == 0x8F
                ? ToQ(fake::Frame(static_cast<uint16_t>(id), 1, {functionCode, 2}))
                : ToQ(fake::Frame(static_cast<uint16_t>(id), 1, {functionCode, 0x1F, 0x40, 0, 1}));
        const QByteArray right = Fc16Reply(static_cast<uint16_t>(id), 1, 8000, 1);
        fake.Push(TwoRepliesApart(wrong, right, 150));
        bool endedEarly = false;
        QTimer::singleShot(75, [&] { endedEarly = w->iTransactionID() != id; });
        w->FC16_Send(Fc16Request(static_cast<uint16_t>(id), 1, 8000, {0x0A0A}));
        EXPECT_FALSE(endedEarly);
        EXPECT_EQ(w->FC16ReplyBuffer(), right);
        EXPECT_EQ(w->iTransactionID(), id + 1);
        EXPECT_FALSE(w->BatchErrorFlag());
    }
    EXPECT_TRUE(messages.shown.empty());
}
