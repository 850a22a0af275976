// Position polling, the position display and zeroing in the main window
// against the fake controller: the switch and its interval, the one-shot
// poll timer, the boxes and the graph point of each reply, the panel's read,
// the batch and abort modes, replies cut short, the zeroing writes, the
// velocity check box and the mouse-move guard.
//
// Poll ticks that the tests count are given by hand (CurrentPositionTimer_Timer)
// after the real timer has been seen running with its interval; one test lets
// the timer itself run at 1 ms.
#include <QCoreApplication>
#include <QMouseEvent>

#include "aux_windows/graph_form.h"
#include "engine_fixture.h"

using namespace engine_test;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
// The text of a value that is no longer current.
const QColor kGreyedText(128, 128, 128);
// A text no reply writes.
const QString kOld = QStringLiteral("old");

class Polling : public EngineTest {
  protected:
    // The twelve value boxes: LP X to U, EP X to U, velocity X to U.
    std::array<QLineEdit*, 12> ValueBoxes() const {
        return {w->LP_Value[0],       w->LP_Value[1],       w->LP_Value[2],
                w->LP_Value[3],       w->EP_Value[0],       w->EP_Value[1],
                w->EP_Value[2],       w->EP_Value[3],       w->Velocity_Value[0],
                w->Velocity_Value[1], w->Velocity_Value[2], w->Velocity_Value[3]};
    }
    // Which value boxes show their text greyed, as no longer current.
    std::vector<bool> Greyed() const {
        std::vector<bool> g;
        for (QLineEdit* box : ValueBoxes())
            g.push_back(box->palette().color(QPalette::Active, QPalette::Text) == kGreyedText);
        return g;
    }
    QStringList Texts() const {
        QStringList texts;
        for (QLineEdit* box : ValueBoxes()) texts << box->text();
        return texts;
    }
    void SetAllTexts(const QString& text) {
        for (QLineEdit* box : ValueBoxes()) box->setText(text);
    }

    // LP 0, -2, 1000, 7; EP 2500, -1, 3, 100000; velocities 10, -20, 30, -40.
    void SetControllerValues() {
        const uint32_t values[12] = {0, 0xFFFFFFFE, 1000, 7,          2500, 0xFFFFFFFF,
                                     3, 100000,     10,   0xFFFFFFEC, 30,   0xFFFFFFD8};
        for (int i = 0; i < 12; ++i)
            fake.SetHolding32(static_cast<uint16_t>(90 + 2 * i), values[i]);
    }
    static QStringList Positions() { return {"0", "-2", "1000", "7", "2500", "-1", "3", "100000"}; }
    static QStringList Velocities() { return {"10", "-20", "30", "-40"}; }

    // The requests the controller has received, as byte arrays.
    std::vector<QByteArray> Received() const {
        std::vector<QByteArray> frames;
        for (const fake::Request& r : fake.Requests()) frames.push_back(ToQ(r.bytes));
        return frames;
    }

    // Runs send, which puts one read on the wire, and waits until its reply
    // has been handled.
    void AwaitHandled(const std::function<void()>& send) { ASSERT_NE(AwaitRead(send), 0); }
    // One query with "Current Values", its reply handled.
    void QueryOnce() {
        AwaitHandled([&] { w->CurrentValuesButton->click(); });
    }
    // One poll tick, its reply handled.
    void TickOnce() {
        AwaitHandled([&] { w->CurrentPositionTimer_Timer(); });
    }

    // The graph window, shown; its last point set to a mark no projection
    // gives.
    GraphForm& ShowGraph() {
        GraphForm& graph = Forms::Show<GraphForm>();
        ProcessPendingEvents();
        UnmarkGraph(graph);
        return graph;
    }
    static void UnmarkGraph(GraphForm& graph) { graph.PrevX = graph.PrevY = -999999; }
    static QPoint LastPoint(const GraphForm& graph) { return QPoint(graph.PrevX, graph.PrevY); }
    static QPoint Projected(const GraphForm& graph, int32_t x, int32_t y, int32_t z) {
        const std::optional<QPoint> p = ProjectGraphPoint(
            Globals().GraphRanges(), graph.Picture1->height(), x, y, z, graph.Theta, graph.Phi);
        EXPECT_TRUE(p);
        return p.value_or(QPoint());
    }

    void SwitchOn(const QString& interval) {
        w->TextBox_TimeInterval->setText(interval);
        w->TimerSwitchButton->click();
        ASSERT_EQ(w->TimerSwitchButton->text(), "Disable");
    }
};

QByteArray PositionQuery(int id, int unit, int registers) {
    return ReadRequest(static_cast<uint16_t>(id), static_cast<uint8_t>(unit), 3, 90,
                       static_cast<uint16_t>(registers));
}

}  // namespace

TEST_F(Polling, SwitchedOnWith1000TheQueryGoesOutOneIntervalAfterTheClickAndAfterEachReply) {
    struct Case {
        bool velocity;
        const char* card;
        QByteArray first;
        QByteArray second;
    };
    const Case cases[] = {
        {false, "1", QByteArray::fromHex("000100000006010300 5A0010"),
         QByteArray::fromHex("000200000006010300 5A0010")},
        {true, "2", QByteArray::fromHex("000300000006020300 5A0018"),
         QByteArray::fromHex("000400000006020300 5A0018")},
    };
    Connect();
    SetControllerValues();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        fake.ClearRequests();
        w->chkGetVelocity->setChecked(c.velocity);
        w->cmbCardNo->setText(QString::fromLatin1(c.card));
        SwitchOn(QStringLiteral("1000"));
        EXPECT_TRUE(w->PollingFlag);
        EXPECT_TRUE(w->CurrentPositionTimer->isActive());
        EXPECT_EQ(w->CurrentPositionTimer->interval(), 1000);
        EXPECT_FALSE(w->TextBox_TimeInterval->isEnabled());
        EXPECT_FALSE(w->chkGetVelocity->isEnabled());
        EXPECT_FALSE(w->CurrentValuesButton->isEnabled());
        // Nothing before the interval has passed.
        w->CurrentPositionTimer->stop();
        PumpFor(20);
        EXPECT_TRUE(Received().empty());

        // The tick: the timer stays stopped while the query is outstanding.
        AwaitHandled([&] {
            w->CurrentPositionTimer_Timer();
            EXPECT_FALSE(w->CurrentPositionTimer->isActive());
        });
        // The handled reply starts the next interval.
        EXPECT_TRUE(w->CurrentPositionTimer->isActive());
        EXPECT_EQ(w->CurrentPositionTimer->interval(), 1000);
        w->CurrentPositionTimer->stop();
        TickOnce();
        EXPECT_EQ(Received(), (std::vector<QByteArray>{c.first, c.second}));
        EXPECT_EQ(Texts().mid(0, 8), Positions());
        EXPECT_EQ(Texts().mid(8), c.velocity ? Velocities() : QStringList(4, QString()));

        w->TimerSwitchButton->click();
        EXPECT_EQ(w->TimerSwitchButton->text(), "Enable");
        EXPECT_FALSE(w->PollingFlag);
        EXPECT_FALSE(w->CurrentPositionTimer->isActive());
        EXPECT_TRUE(w->TextBox_TimeInterval->isEnabled());
        EXPECT_TRUE(w->chkGetVelocity->isEnabled());
        EXPECT_TRUE(w->CurrentValuesButton->isEnabled());
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Polling, ThePollTimerItselfSendsEachQueryAfterThePreviousReply) {
    Connect();
    SwitchOn(QStringLiteral("1"));
    // The third query's reply handled.
    ASSERT_TRUE(PumpUntil([&] { return LogRowOf(*w->FC3_ResponseFlexGrid, 3) > 0; }));
    w->TimerSwitchButton->click();
    const std::vector<QByteArray> frames = Received();
    ASSERT_GE(frames.size(), 3u);
    // One query at a time, each after its predecessor's reply: ids 1, 2, 3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frames[i], PositionQuery(i + 1, 1, 16));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Polling, AnIntervalTheTimerCannotTakeLeavesPollingOff) {
    Connect();
    for (const char* text : {"abc", "0", "70000", "65536", "2.5", "", "-1"}) {
        SCOPED_TRACE(text);
        w->TextBox_TimeInterval->setText(QString::fromLatin1(text));
        w->TimerSwitchButton->click();
        EXPECT_EQ(w->TimerSwitchButton->text(), "Enable");
        EXPECT_FALSE(w->PollingFlag);
        EXPECT_FALSE(w->CurrentPositionTimer->isActive());
        EXPECT_TRUE(w->TextBox_TimeInterval->isEnabled());
        EXPECT_TRUE(w->chkGetVelocity->isEnabled());
        EXPECT_TRUE(w->CurrentValuesButton->isEnabled());
    }
    // The edges of the range are taken.
    for (const char* text : {"65535", "1"}) {
        SCOPED_TRACE(text);
        SwitchOn(QString::fromLatin1(text));
        EXPECT_EQ(w->CurrentPositionTimer->interval(), QString::fromLatin1(text).toInt());
        w->TimerSwitchButton->click();
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Polling, RepliesGoToTheBoxesAndTheGraphGetsThePointItsOptionsChoose) {
    Connect();
    SetControllerValues();
    GraphForm& graph = ShowGraph();

    // Logical positions; the velocity boxes stay empty.
    QueryOnce();
    EXPECT_EQ(Texts(), Positions() + QStringList(4, QString()));
    EXPECT_EQ(LastPoint(graph), Projected(graph, 0, -2, 1000));

    // Encoder positions.
    graph.optEncoderPos->setChecked(true);
    UnmarkGraph(graph);
    QueryOnce();
    EXPECT_EQ(LastPoint(graph), Projected(graph, 2500, -1, 3));

    // A hidden graph gets nothing; velocities once ticked.
    graph.hide();
    UnmarkGraph(graph);
    w->chkGetVelocity->setChecked(true);
    QueryOnce();
    EXPECT_EQ(Texts(), Positions() + Velocities());
    EXPECT_EQ(LastPoint(graph), QPoint(-999999, -999999));
    EXPECT_TRUE(w->CurrentValuesButton->isEnabled());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Polling, RepliesCutShortFillTheBoxesUpToTheirLastWholeValueAndDrawNoPoint) {
    Connect();
    SetControllerValues();
    GraphForm& graph = ShowGraph();

    // A 16-register reply handled after "Get Velocity" was ticked.
    SetAllTexts(kOld);
    AwaitHandled([&] {
        w->CurrentValuesButton->click();
        w->chkGetVelocity->setChecked(true);
    });
    EXPECT_EQ(Texts(), Positions() + QStringList(4, kOld));
    EXPECT_EQ(LastPoint(graph), QPoint(-999999, -999999));

    // A reply that ends inside the fourth value.
    SetAllTexts(kOld);
    fake.Push(fake::Behaviour::Raw(
        fake::Frame(NextId(), 1, {3, 14, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0xFF, 0xFF})));
    QueryOnce();
    EXPECT_EQ(Texts(), QStringList({"1", "2", "3"}) + QStringList(9, kOld));
    EXPECT_EQ(LastPoint(graph), QPoint(-999999, -999999));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Polling, AfterAPanelSendExactlyTheNextPositionReplyIsNotShown) {
    Connect();
    SetControllerValues();
    GraphForm& graph = ShowGraph();
    SwitchOn(QStringLiteral("1000"));
    w->CurrentPositionTimer->stop();
    SetAllTexts(kOld);

    w->SendBtnflg = true;  // a write sent from the panel, answered meanwhile
    TickOnce();
    EXPECT_FALSE(w->SendBtnflg);
    EXPECT_EQ(Texts(), QStringList(12, kOld));
    EXPECT_EQ(LastPoint(graph), QPoint(-999999, -999999));
    EXPECT_TRUE(w->CurrentPositionTimer->isActive());  // polling goes on

    w->CurrentPositionTimer->stop();
    TickOnce();
    EXPECT_EQ(Texts().mid(0, 8), Positions());
    EXPECT_EQ(LastPoint(graph), Projected(graph, 0, -2, 1000));
}

TEST_F(Polling, DuringABatchRunTheBoxesDoNotChange) {
    Connect();
    SetControllerValues();
    GraphForm& graph = ShowGraph();
    SetAllTexts(kOld);
    w->RunBatchInProc = true;
    QueryOnce();
    w->RunBatchInProc = false;
    EXPECT_EQ(Texts(), QStringList(12, kOld));
    EXPECT_EQ(LastPoint(graph), QPoint(-999999, -999999));
}

TEST_F(Polling, WithAbortCheckedEveryPositionReplyShowsZero) {
    Connect();
    SetControllerValues();
    GraphForm& graph = ShowGraph();
    w->chkGetVelocity->setChecked(true);
    w->mnu_Abort->trigger();
    QueryOnce();
    EXPECT_EQ(Texts(), QStringList(12, QStringLiteral("0")));
    EXPECT_EQ(LastPoint(graph), Projected(graph, 0, 0, 0));

    // Not ticked: the velocity boxes keep their texts.
    w->chkGetVelocity->setChecked(false);
    SetAllTexts(kOld);
    QueryOnce();
    EXPECT_EQ(Texts(), QStringList(8, QStringLiteral("0")) + QStringList(4, kOld));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Polling, APanelGetCvReadOfZShowsOnlyInZVelocityWhenTicked) {
    Connect();
    fake.SetHolding32(110, 0xFFFFFC18);  // -1000
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        w->chkGetVelocity->setChecked(ticked);
        SetAllTexts(kOld);
        w->SendBtnflg = true;
        w->TreeString = QStringLiteral("GET_CV");
        w->bSendFC3 = 0x6E;
        AwaitHandled([&] { w->FC3_Send(ReadRequest(0, 1, 3, 110, 2)); });
        QStringList expected(12, kOld);
        if (ticked) expected[10] = QStringLiteral("-1000");
        EXPECT_EQ(Texts(), expected);
        EXPECT_FALSE(w->SendBtnflg);
    }
}

TEST_F(Polling, ZeroingWritesEightZeroRegistersToTheUnitOfTheCardNumber) {
    Connect();
    w->cmbCardNo->setText(QStringLiteral("2"));
    SwitchOn(QStringLiteral("1000"));
    w->EP_To_ZERO_Button->click();
    w->LP_To_ZERO_Button->click();
    const QByteArray zeros(16, '\0');
    const std::vector<QByteArray> expected = {
        Fc16Request(1, 2, 98, std::vector<uint16_t>(8, 0)),
        Fc16Request(2, 2, 90, std::vector<uint16_t>(8, 0)),
    };
    EXPECT_EQ(Received(), expected);
    // The literal frame: 00 01 00 00 00 17 02 10 00 62 00 08 10, sixteen zeros.
    EXPECT_EQ(Received()[0], QByteArray::fromHex("00010000001702100062000810") + zeros);
    // The reply restarted the poll and released the buttons.
    EXPECT_TRUE(ButtonsReady());
    EXPECT_TRUE(w->CurrentPositionTimer->isActive());
    EXPECT_TRUE(messages.shown.empty());

    // A card number that is no unit id: the message, nothing else.
    w->TimerSwitchButton->click();
    fake.ClearRequests();
    w->cmbCardNo->setText(QStringLiteral("256"));
    w->LP_To_ZERO_Button->click();
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(ButtonsReady());
    EXPECT_EQ(messages.texts(), QStringList{"Wrong Card Number!"});
}

TEST_F(Polling, WhileDisconnectedNothingIsSentAndEachButtonSaysSo) {
    w->PollingFlag = true;
    w->TimerSwitchButton->setText(QStringLiteral("Disable"));
    w->ShowEnableCommandButton();  // the buttons ready

    // The poll tick is silent.
    w->CurrentPositionTimer->start();
    w->CurrentPositionTimer_Timer();
    EXPECT_FALSE(w->CurrentPositionTimer->isActive());
    EXPECT_TRUE(w->PollingFlag);
    EXPECT_EQ(w->TimerSwitchButton->text(), "Disable");
    EXPECT_TRUE(messages.shown.empty());

    // The zero buttons say so and change nothing.
    w->CurrentPositionTimer->start();
    w->LP_To_ZERO_Button_Click();
    w->EP_To_ZERO_Button_Click();
    EXPECT_TRUE(ButtonsReady());
    EXPECT_TRUE(w->CurrentPositionTimer->isActive());
    w->CurrentPositionTimer->stop();

    // So do "Current Values" and "Enable".
    w->TimerSwitchButton->setText(QStringLiteral("Enable"));
    w->PollingFlag = false;
    w->CurrentValuesButton->setEnabled(true);
    w->CurrentValuesButton_Click();
    EXPECT_TRUE(w->CurrentValuesButton->isEnabled());
    w->TimerSwitchButton_Click();
    EXPECT_EQ(w->TimerSwitchButton->text(), "Enable");
    EXPECT_FALSE(w->PollingFlag);
    EXPECT_FALSE(w->CurrentPositionTimer->isActive());

    EXPECT_EQ(messages.texts(), QStringList(4, QStringLiteral("Not connected to the NX-K4720B!")));
    PumpFor(20);
    EXPECT_EQ(fake.AcceptedConnections(), 0);
}

TEST_F(Polling, AfterALostConnectionAReplyMakesCurrentOnlyTheBoxesItFills) {
    Connect();
    SetControllerValues();
    w->chkGetVelocity->setChecked(true);
    QueryOnce();
    EXPECT_EQ(Greyed(), std::vector<bool>(12, false));
    w->Toolbar1_ButtonClick(w->ToolbarButton("ConnectDisconnect"));
    EXPECT_EQ(Greyed(), std::vector<bool>(12, true));

    // A reply that ends inside the fourth value.
    Connect();
    fake.Push(fake::Behaviour::Raw(
        fake::Frame(NextId(), 1, {3, 14, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0xFF, 0xFF})));
    QueryOnce();
    EXPECT_EQ(Texts(), QStringList({"1", "2", "3"}) + Positions().mid(3) + Velocities());
    std::vector<bool> expected(12, true);
    expected[0] = expected[1] = expected[2] = false;
    EXPECT_EQ(Greyed(), expected);

    // A panel GET_CV read of Y fills its velocity box only.
    w->SendBtnflg = true;
    w->TreeString = QStringLiteral("GET_CV");
    w->bSendFC3 = 0x6C;
    AwaitHandled([&] { w->FC3_Send(ReadRequest(0, 1, 3, 108, 2)); });
    expected[9] = false;
    EXPECT_EQ(Greyed(), expected);

    QueryOnce();
    EXPECT_EQ(Greyed(), std::vector<bool>(12, false));
    EXPECT_TRUE(messages.shown.empty());
}

// A controller that stops answering while polling runs: no query ever asks
// the time-out question; each one unanswered for the response time-out is
// given up, the value boxes grey, and polling goes on at its interval, so
// that the first reply once the controller answers again brings the values
// back. The same right after a batch run, whose synchronous mode lasts
// until the next read reply.
TEST_F(Polling, ASilentControllerGreysTheValuesWithoutAQuestionAndPollingGoesOn) {
    const std::vector<bool> allGreyed(12, true);
    const std::vector<bool> noneGreyed(12, false);
    struct Case {
        const char* what;
        bool afterRun;
    };
    const Case cases[] = {{"polling", false}, {"right after a batch run", true}};
    Connect();
    SetControllerValues();
    w->chkGetVelocity->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QueryOnce();
        ASSERT_EQ(Greyed(), noneGreyed);
        SetAllTexts(kOld);
        w->MBResponseTimeout = 300;
        fake.Push(fake::Behaviour::NoReply());
        fake.Push(fake::Behaviour::NoReply());
        if (c.afterRun) {
            w->RunBatchInProc = true;
            w->BatchEndPending = true;
        }
        const std::size_t before = fake.Requests().size();
        const uint32_t switchedOn = TickCount();
        SwitchOn(QStringLiteral("50"));

        ASSERT_TRUE(PumpUntil([&] { return Greyed() == allGreyed; }, 5000));
        // Not before the first query's time-out: the query goes out one
        // interval after the switch (a coarse timer may fire up to 5 % of it
        // early, and the tick count truncates), the give-up 300 ms later.
        EXPECT_GE(TicksBetween(switchedOn, TickCount()), 346u);
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("|").toStdString();
        EXPECT_EQ(w->TimerSwitchButton->text(), "Disable");
        EXPECT_TRUE(w->TimerSwitchButton->isEnabled());

        // The third query is answered.
        ASSERT_TRUE(PumpUntil([&] { return Greyed() == noneGreyed; }, 5000));
        EXPECT_EQ(Texts(), Positions() + Velocities());
        EXPECT_GE(fake.Requests().size(), before + 3);
        EXPECT_FALSE(w->RunBatchInProc);
        EXPECT_FALSE(w->BatchEndPending);
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("|").toStdString();

        w->TimerSwitchButton->click();
        EXPECT_EQ(w->TimerSwitchButton->text(), "Enable");
        w->MBResponseTimeout = 5000;
        PumpFor(100);
    }
}

TEST_F(Polling, ACardNumberThatIsNoUnitIdSwitchesPollingOffWithAMessage) {
    Connect();
    SwitchOn(QStringLiteral("1000"));
    w->CurrentPositionTimer->stop();
    w->cmbCardNo->setText(QStringLiteral("300"));
    w->CurrentPositionTimer_Timer();
    EXPECT_EQ(messages.texts(), QStringList{"Wrong Card Number!"});
    EXPECT_EQ(w->TimerSwitchButton->text(), "Enable");
    EXPECT_FALSE(w->PollingFlag);
    EXPECT_TRUE(w->CurrentValuesButton->isEnabled());
    PumpFor(20);
    EXPECT_TRUE(Received().empty());
}

TEST_F(Polling, GetVelocityMakesTheVelocityBoxesWhiteOrGreyAndEmpty) {
    const auto background = [&](int axis) {
        return w->Velocity_Value[axis]->palette().color(QPalette::Base);
    };
    w->chkGetVelocity->click();  // ticked
    for (int axis = 0; axis < 4; ++axis) {
        EXPECT_EQ(background(axis), kWhite);
        w->Velocity_Value[axis]->setText(QStringLiteral("12"));
    }
    w->chkGetVelocity->click();  // not ticked
    for (int axis = 0; axis < 4; ++axis) {
        EXPECT_EQ(background(axis), kGrey);
        EXPECT_EQ(w->Velocity_Value[axis]->text(), "");
    }
}

// The buttons are ready once released, and not while a zeroing awaits its
// reply (the pointer moved over them during the wait).
TEST_F(Polling, MovingThePointerOverAButtonWhileARequestIsOutstandingDisablesIt) {
    const auto moveOverEach = [&](bool ready) {
        for (QPushButton* button :
             {w->CurrentValuesButton, w->LP_To_ZERO_Button, w->EP_To_ZERO_Button}) {
            button->setEnabled(true);
            QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &move);
            EXPECT_EQ(button->isEnabled(), ready) << button->objectName().toStdString();
        }
    };
    {
        SCOPED_TRACE("released");
        w->ShowEnableCommandButton();
        moveOverEach(true);
    }
    {
        SCOPED_TRACE("a zeroing awaiting its reply");
        Connect();
        // The reply comes once the pointer has moved.
        fake.Push(fake::Behaviour::Gated());
        StepsInWait steps(fake, {{{}, [&] { moveOverEach(false); }}});
        w->LP_To_ZERO_Button->click();
        EXPECT_TRUE(steps.allTaken());
        EXPECT_TRUE(ButtonsReady());  // the reply released them
    }
}

TEST_F(Polling, FunctionCallReturnValueWritesZeroIntoTheChosenBox) {
    SetAllTexts(kOld);
    w->FunctionCallReturnValue(QStringLiteral("0A2B"), QStringLiteral("04"), 4);
    w->FunctionCallReturnValue(QStringLiteral("0a2c"), QStringLiteral("08"), 0);
    w->FunctionCallReturnValue(QStringLiteral("0a29"), QStringLiteral("05"), 0);
    QStringList expected(12, kOld);
    expected[6] = QStringLiteral("0");
    expected[11] = QStringLiteral("0");
    EXPECT_EQ(Texts(), expected);
    EXPECT_EQ(w->GetAxisHex(QStringLiteral("YU")), "0a");
}
