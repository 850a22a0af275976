// The books of the open requests: the transaction id each request takes,
// which reply answers which request, the give-up of requests nobody waits
// for, and the end of a connection; then the same ends on the main window
// against the fake controller: a disconnect with a position query
// outstanding, an exchange the lost connection ended, a reply that answers
// a request of an earlier connection.
#include "main_window/open_requests.h"

#include <QByteArray>
#include <functional>
#include <vector>

#include "engine_fixture.h"

using namespace engine_test;

namespace {

QByteArray Reply(uint16_t id, const std::vector<uint8_t>& pdu) {
    return ToQ(fake::Frame(id, 1, fake::Bytes(pdu.begin(), pdu.end())));
}

RequestRecord Record(FunctionCode code, bool poll = false) {
    RequestRecord record;
    record.code = code;
    record.poll = poll;
    record.logRow = 7;
    return record;
}

// Opens a request with the next id, the way the engine does.
OpenRequests::Handle Send(OpenRequests& open, FunctionCode code, bool waited = false,
                          uint64_t life = 1, uint32_t now = 0, bool poll = false) {
    return open.Open(Record(code, poll), open.NextId(), life, now, waited);
}

}  // namespace

TEST(OpenRequestsBooks, OneRequestAtATimeTakesTheIdsInTurnAndAnOpenIdIsPassedOver) {
    OpenRequests open;
    std::vector<uint16_t> ids;
    // Request 3 stays open; the others are answered one after the other.
    for (int i = 0; i < 3004; ++i) {
        const OpenRequests::Handle r = Send(open, FunctionCode::FC16);
        ids.push_back(r->id);
        if (r->id != 3) open.Close(r);
    }
    EXPECT_EQ((std::vector<uint16_t>(ids.begin(), ids.begin() + 4)),
              (std::vector<uint16_t>{1, 2, 3, 4}));
    // After 3001 the ids start again at 1, and 3, still open, is passed over.
    EXPECT_EQ((std::vector<uint16_t>(ids.begin() + 2999, ids.end())),
              (std::vector<uint16_t>{3000, 3001, 1, 2, 4}));
}

TEST(OpenRequestsBooks, RequestsSentWhileOthersAreOpenCarryIdsOfTheirOwn) {
    OpenRequests open;
    const OpenRequests::Handle outer = Send(open, FunctionCode::FC16, true);
    const OpenRequests::Handle stop = Send(open, FunctionCode::FC16, true);
    const OpenRequests::Handle poll = Send(open, FunctionCode::FC3, false, 1, 0, true);
    EXPECT_EQ(outer->id, 1);
    EXPECT_EQ(stop->id, 2);
    EXPECT_EQ(poll->id, 3);
    EXPECT_EQ(open.NextId(), 4);
    EXPECT_TRUE(open.PollOpen());
    // The innermost wait without a reply is the last one sent.
    EXPECT_EQ(open.InnermostWait(), &*stop);
}

TEST(OpenRequestsBooks, AReplyAnswersOnlyTheRequestOfItsIdFunctionCodeAndConnection) {
    using F = FunctionCode;
    struct Case {
        const char* what;
        QByteArray reply;
        uint64_t life;
        int answers;  // index of the request answered, -1 none
    };
    // Requests: 1 a write, 2 a read, 3 an input read, all of connection 1.
    const Case cases[] = {
        {"the write's reply", Reply(1, {16, 0x1F, 0x40, 0, 1}), 1, 0},
        {"the write's exception", Reply(1, {0x90, 4}), 1, 0},
        {"the read's reply", Reply(2, {3, 2, 0, 5}), 1, 1},
        {"the read's exception", Reply(2, {0x83, 2}), 1, 1},
        {"the input read's reply", Reply(3, {4, 2, 0, 1}), 1, 2},
        {"a read reply with the write's id", Reply(1, {3, 2, 0, 5}), 1, -1},
        {"a function-code-15 reply with the write's id", Reply(1, {15, 0, 0, 0, 1}), 1, -1},
        {"an id no request carries", Reply(99, {16, 0x1F, 0x40, 0, 1}), 1, -1},
        {"the write's reply on a new connection", Reply(1, {16, 0x1F, 0x40, 0, 1}), 2, -1},
        {"a reply cut before its function code", Reply(1, {16}).left(7), 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenRequests open;
        const std::vector<OpenRequests::Handle> sent = {Send(open, F::FC16), Send(open, F::FC3),
                                                        Send(open, F::FC4)};
        const OpenRequests::Handle answered = open.Answer(c.reply, c.life);
        if (c.answers < 0) {
            EXPECT_EQ(answered, open.End());
        } else {
            EXPECT_EQ(answered, sent[static_cast<std::size_t>(c.answers)]);
        }
    }
}

TEST(OpenRequestsBooks, AWaitedRequestTakesOneReplyAndACopyAnswersNothing) {
    OpenRequests open;
    const OpenRequests::Handle send = Send(open, FunctionCode::FC16, true);
    const QByteArray reply = Reply(1, {16, 0x1F, 0x40, 0, 1});
    EXPECT_EQ(open.InnermostWait(), &*send);
    ASSERT_EQ(open.Answer(reply, 1), send);
    EXPECT_EQ(send->reply, reply);
    EXPECT_EQ(open.InnermostWait(), nullptr);
    // The copy finds the request answered already.
    EXPECT_EQ(open.Answer(reply, 1), open.End());
    // Closed, its id answers nothing either.
    open.Close(send);
    EXPECT_EQ(open.Answer(reply, 1), open.End());
    EXPECT_TRUE(open.Empty());
}

TEST(OpenRequestsBooks, RequestsNobodyWaitsForAreGivenUpAfterTheTimeOutOldestFirst) {
    OpenRequests open;
    Send(open, FunctionCode::FC3, false, 1, 1000, true);  // a poll, id 1
    Send(open, FunctionCode::FC16, true, 1, 1000);        // a waited write, id 2
    Send(open, FunctionCode::FC3, false, 1, 3000);        // a read, id 3
    const int64_t timeout = 5000;

    EXPECT_EQ(open.NextGiveUpIn(4000, timeout), 2000);
    EXPECT_FALSE(open.TakeGivenUp(6000, timeout));  // not more than the time-out yet
    const std::optional<HandedReply> poll = open.TakeGivenUp(6001, timeout);
    ASSERT_TRUE(poll);
    EXPECT_TRUE(poll->request.poll);
    EXPECT_EQ(poll->wait, modbus::ReplyWait::Unanswered);
    EXPECT_EQ(poll->bytes, QByteArray(10, '\0'));
    EXPECT_EQ(poll->request.logRow, 7);
    EXPECT_TRUE(poll->ConnectionStands());
    EXPECT_FALSE(open.PollOpen());
    EXPECT_EQ(open.NextGiveUpIn(6001, timeout), 1999);

    // The waited write is its sender's to give up; the read goes in turn.
    const std::optional<HandedReply> read = open.TakeGivenUp(9000, timeout);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->request.code, FunctionCode::FC3);
    EXPECT_FALSE(open.TakeGivenUp(20000, timeout));
    EXPECT_FALSE(open.NextGiveUpIn(20000, timeout));
    EXPECT_FALSE(open.Empty());
}

TEST(OpenRequestsBooks, TheEndOfAConnectionClosesItsUnwaitedRequestsWithoutHandingThemBack) {
    OpenRequests open;
    const OpenRequests::Handle old = Send(open, FunctionCode::FC3, false, 1, 0, true);
    Send(open, FunctionCode::FC16, true, 1);  // its sender's wait ends it
    const OpenRequests::Handle current = Send(open, FunctionCode::FC3, false, 2);
    const QByteArray oldReply = Reply(old->id, {3, 2, 0, 5});

    // A reply on the new connection with the old request's id answers nothing.
    EXPECT_EQ(open.Answer(oldReply, 2), open.End());

    const std::optional<HandedReply> lost = open.TakeLost(2);
    ASSERT_TRUE(lost);
    EXPECT_TRUE(lost->request.poll);
    EXPECT_EQ(lost->wait, modbus::ReplyWait::ConnectionLost);
    EXPECT_EQ(lost->bytes, QByteArray(10, '\0'));
    // Its handler neither re-arms the poll nor releases the command buttons.
    EXPECT_FALSE(lost->ConnectionStands());
    EXPECT_FALSE(open.TakeLost(2));
    EXPECT_FALSE(open.PollOpen());
    // The request of the current connection stays open.
    EXPECT_EQ(open.Answer(Reply(current->id, {3, 2, 0, 5}), 2), current);
}

TEST(OpenRequestsBooks, ClearingStartsAgainAtIdOne) {
    OpenRequests open;
    Send(open, FunctionCode::FC16);
    Send(open, FunctionCode::FC3, false, 1, 0, true);
    open.Clear();
    EXPECT_TRUE(open.Empty());
    EXPECT_FALSE(open.PollOpen());
    EXPECT_EQ(open.NextId(), 1);
}

// ---- On the main window ----------------------------------------------------------------

namespace {

class ConnectionEnds : public EngineTest {};

}  // namespace

TEST_F(ConnectionEnds, APollOutstandingAtADisconnectIsClosedThenAndNotAgain) {
    struct Case {
        const char* what;
        std::function<void()> disconnect;
        bool pollingStaysOn;  // and goes on after the next connect
    };
    const Case cases[] = {
        {"the controller closes the connection", [&] { fake.DropConnections(); }, true},
        {"the toolbar's Disconnect",
         [&] { w->Toolbar1_ButtonClick(w->ToolbarButton(QStringLiteral("ConnectDisconnect"))); },
         false},
    };
    int connection = 0;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first query of this connection gets no reply.
        fake.Push(fake::Behaviour::NoReply());
        Connect();
        ++connection;
        w->MBResponseTimeout = 400;
        if (w->TimerSwitchButton->text() == "Enable") PollingOn("50");
        ASSERT_TRUE(PumpUntil([&] { return RequestCount(0, connection) == 1; }));
        ++row;
        c.disconnect();
        ASSERT_TRUE(PumpUntil([&] { return w->Winsock1State() != 7; }));
        // Closed with the connection: its reply row holds zeros at once, and
        // it neither re-arms the poll nor releases the buttons the
        // disconnect locked.
        PumpFor(50);
        EXPECT_EQ(w->FC3_ResponseFlexGrid->textMatrix(row, 1), "00  00");
        const bool sendEnabled = w->Panel->Send_Button->isEnabled();
        EXPECT_EQ(sendEnabled, c.pollingStaysOn);
        EXPECT_FALSE(w->CurrentPositionTimer->isActive());
        EXPECT_EQ(w->TimerSwitchButton->text(), c.pollingStaysOn ? "Disable" : "Enable");
        // Nothing gives it up later.
        w->FC3_ResponseFlexGrid->setTextMatrix(row, 1, QStringLiteral("mark"));
        PumpFor(600);
        EXPECT_EQ(w->FC3_ResponseFlexGrid->textMatrix(row, 1), "mark");
        EXPECT_EQ(w->Panel->Send_Button->isEnabled(), sendEnabled);
        EXPECT_TRUE(messages.shown.empty());
    }
    // Connected again, polling that stayed on goes on: no query of an
    // earlier connection is still counted as open.
    Connect();
    PollingOn("50");
    ASSERT_TRUE(PumpUntil([&] { return RequestCount(0, connection + 1) >= 3; }));
}

TEST_F(ConnectionEnds, AnExchangeTheLostConnectionEndedNeitherReArmsThePollNorReleasesTheButtons) {
    Connect();
    PollingOn("60000");
    // The Send waits more than a second, which locks the command buttons,
    // then the controller closes the connection.
    fake.Push(fake::Behaviour::NoReply());
    QTimer drop;
    drop.setSingleShot(true);
    QObject::connect(&drop, &QTimer::timeout, [&] { fake.DropConnections(); });
    drop.start(1300);
    w->FC16_Send(Fc16Request(1, 1, 8000, {0x0A0A}));

    EXPECT_FALSE(w->Panel->Send_Button->isEnabled());
    EXPECT_FALSE(w->LP_To_ZERO_Button->isEnabled());
    EXPECT_FALSE(w->EP_To_ZERO_Button->isEnabled());
    EXPECT_FALSE(w->CurrentPositionTimer->isActive());
    EXPECT_EQ(Panel(4), "Send Status: No Response");
    PumpFor(100);
    EXPECT_FALSE(w->Panel->Send_Button->isEnabled());
    EXPECT_FALSE(w->CurrentPositionTimer->isActive());
    // Polling stays on, for the next connection to resume.
    EXPECT_EQ(w->TimerSwitchButton->text(), "Disable");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ConnectionEnds, AReplyWithTheIdOfARequestOfTheEarlierConnectionAnswersNothing) {
    Connect();
    // A read nobody waits for gets no reply; the connection then ends.
    fake.Push(fake::Behaviour::NoReply());
    w->FC3_Send(ReadRequest(1, 1, 3, 90, 16));
    ASSERT_TRUE(fake.WaitForRequests(1));
    fake.DropConnections();
    ASSERT_TRUE(PumpUntil([&] { return w->Winsock1State() != 7; }));
    Connect();

    // On the new connection the controller answers a write with a read reply
    // carrying the old read's id, then with nothing else.
    const QByteArray stray = Reply(1, {3, 32, 0x12, 0x34});
    fake.Push(fake::Behaviour::Raw(fake::Bytes(stray.begin(), stray.end())));
    w->MBResponseTimeout = 300;
    messages.answers = {MsgAnswer::Yes};
    w->FC16_Send(Fc16Request(2, 1, 8000, {0x0A0A}));

    // The write waited for its own reply until the question; the old read's
    // row shows no value of the stray reply.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Modbus Response Timeout");
    EXPECT_NE(w->FC3_ResponseFlexGrid->textMatrix(1, 7), "12  34");
    EXPECT_EQ(Panel(4), "Send Status: No Response");
}
