// Connecting and disconnecting: the connect dialog, the toolbar, the menu,
// the controller closing the connection and socket errors, with the panels,
// captions and enabled states each of them leaves.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "aux_windows/nx_k4720b_set_form.h"
#include "engine_fixture.h"
#include "main_window/connection_state.h"
#include "platform/local_host.h"
#include "platform/visibility.h"

using namespace engine_test;

namespace {

// The exact text of the yes/no box raised after a socket error or a refused connect; the leading
// blank and the CR LF are part of what the box must show.
const QString kReconnectQuestion = " Error!\r\nNo connection! Do you want to reconnect?";
// Mid grey (128, 128, 128); Greyed() counts a box as greyed only when both its active and its
// inactive text colours equal it.
const QColor kGreyedText(128, 128, 128);

// Fixture helpers shared by the tests below; each works on the EngineTest members w (the main
// window), fake (the controller) and messages (the recorded message boxes).
class Connection : public EngineTest {
  protected:
    // Checks every sign of the disconnected window at once: panel 2, bitmap 101 (the connected
    // window shows 102), the caption ending in two spaces and DISCONNECTED, the toolbar caption,
    // the connection menu entries, all command buttons disabled and not ready, and Timer1 stopped.
    void ExpectDisconnectedState() {
        EXPECT_EQ(Panel(2), "TCP/IP Status: Disconnected");
        EXPECT_EQ(w->StatusBitmap(), 101);
        EXPECT_EQ(w->windowTitle(), "Drivix - Client host name: " + LocalHostName() + ";   IP: " +
                                        LocalIP() + ";        Remote Host IP:  DISCONNECTED");
        EXPECT_EQ(w->ToolbarButton("ConnectDisconnect")->text(), "Connect");
        EXPECT_EQ(ConnectionEntries(), kDisconnectedEntries);
        EXPECT_EQ(CommandButtonsEnabled(), kAllDisabled);
        EXPECT_FALSE(ButtonsReady());
        EXPECT_FALSE(w->Timer1->isActive());
    }

    // Calls the switch handler directly rather than clicking. The asserts end the test at once if
    // polling did not start, so later checks never run against a window that is not polling.
    void SwitchPollingOn() {
        w->TimerSwitchButton_Click();
        ASSERT_EQ(w->TimerSwitchButton->text(), "Disable");
        ASSERT_TRUE(w->PollingFlag);
    }

    // The state that a disconnect or a refused switch leaves: the button offers Enable, the flag
    // is cleared, the poll timer is stopped and the interval box can be edited again.
    void ExpectPollingOff() {
        EXPECT_EQ(w->TimerSwitchButton->text(), "Enable");
        EXPECT_FALSE(w->PollingFlag);
        EXPECT_FALSE(w->CurrentPositionTimer->isActive());
        EXPECT_TRUE(w->TextBox_TimeInterval->isEnabled());
    }

    // The twelve value boxes: LP X to U, EP X to U, velocity X to U.
    std::vector<QLineEdit*> ValueBoxes() const {
        // The order is fixed: indices 0 to 3 are LP, 4 to 7 are EP and 8 to 11 are velocity. The
        // index loops and the expected lists below rely on it; for example, EP U is index 7.
        std::vector<QLineEdit*> boxes(w->LP_Value.begin(), w->LP_Value.end());
        boxes.insert(boxes.end(), w->EP_Value.begin(), w->EP_Value.end());
        boxes.insert(boxes.end(), w->Velocity_Value.begin(), w->Velocity_Value.end());
        return boxes;
    }
    // Texts come in ValueBoxes order, so comparing two lists checks each box by its position.
    QStringList Texts() const {
        QStringList texts;
        for (QLineEdit* box : ValueBoxes()) texts << box->text();
        return texts;
    }
    // Per box: its text is shown greyed (grey in the active and the inactive
    // window), or else in the palette's own text colour.
    std::vector<bool> Greyed() const {
        // A box that is not grey must show exactly the application palette's text colours. A box
        // in any third colour therefore fails the test instead of being counted as not greyed.
        std::vector<bool> greyed;
        for (QLineEdit* box : ValueBoxes()) {
            const QPalette p = box->palette();
            const QColor active = p.color(QPalette::Active, QPalette::Text);
            const QColor inactive = p.color(QPalette::Inactive, QPalette::Text);
            if (active == kGreyedText && inactive == kGreyedText) {
                greyed.push_back(true);
            } else {
                EXPECT_EQ(active,
                          QApplication::palette(box).color(QPalette::Active, QPalette::Text))
                    << box->objectName().toStdString();
                EXPECT_EQ(inactive,
                          QApplication::palette(box).color(QPalette::Inactive, QPalette::Text))
                    << box->objectName().toStdString();
                greyed.push_back(false);
            }
        }
        return greyed;
    }

    // One poll tick, its reply handled.
    void PollOnce() {
        // Stopping the timer first means only this one handler call sends a poll. The assert fails
        // the test when AwaitRead yields 0 for that tick.
        w->CurrentPositionTimer->stop();
        ASSERT_NE(AwaitRead([&] { w->CurrentPositionTimer_Timer(); }), 0);
    }

    // The controller closes the connection; the close event has been handled.
    void ControllerCloses() {
        // After the fake drops the socket, PumpUntil waits for state 0, which these tests treat as
        // closed. PumpFor(50) then lets any events queued behind the close run before the caller
        // checks.
        fake.DropConnections();
        ASSERT_TRUE(PumpUntil([&] { return w->Winsock1State() == 0; }));
        PumpFor(50);
    }

    // Requires exactly one box, so callers clear messages.shown before each action; the check then
    // covers that action alone.
    void ExpectOneNotConnectedBox() {
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Not connected to the NX-K4720B!");
        EXPECT_EQ(messages.shown[0].title, "No Connection");
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
    }
};

// One false per value box, twelve in all.
const std::vector<bool> kNoneGreyed(12, false);

}  // namespace

TEST_F(Connection, TheToolbarConnectsToTheDialogsAddressAndTheConnectEventShowsIt) {
    // Connect() runs the full connect, so each check below describes the window right after the
    // connect event.
    Connect();
    EXPECT_EQ(Panel(2), "TCP/IP Status: Connected");
    EXPECT_EQ(w->StatusBitmap(), 102);
    EXPECT_EQ(Panel(4), "Send Status: Ready");
    EXPECT_EQ(w->ToolbarButton("ConnectDisconnect")->text(), "Disconnect");
    EXPECT_TRUE(w->ToolbarButton("ConnectDisconnect")->isEnabled());
    EXPECT_EQ(Dialog().cmdConnectDisconnect->text(), "Disconnect");
    EXPECT_EQ(ConnectionEntries(), kConnectedEntries);
    EXPECT_EQ(CommandButtonsEnabled(), kAllEnabled);
    EXPECT_TRUE(ButtonsReady());
    EXPECT_EQ(w->windowTitle(), "Drivix - Client host name: " + LocalHostName() +
                                    ";   IP: " + LocalIP() + ";        Remote Host IP: 127.0.0.1");
    EXPECT_EQ(Forms::Get<NX_K4720B_SetForm>().lblSetStatus->text(), "Setup OK!");
    // The edited address reaches ServerIP only through the dialog's unload.
    EXPECT_EQ(Globals().ServerIP, "192.168.0.16");
    EXPECT_EQ(fake.AcceptedConnections(), 1);

    // "Connect" while connected only empties panel 6 and stops the poll timer.
    w->StatusPanel(6)->setText("x");
    w->CurrentPositionTimer->start();
    w->Toolbar1_Connect();
    EXPECT_EQ(Panel(6), "");
    EXPECT_FALSE(w->CurrentPositionTimer->isActive());
    // State 7 is the connected state. The socket stays connected, and the accepted count still
    // reads 1 after pumping, so no second connection was opened.
    EXPECT_EQ(w->Winsock1State(), 7);
    PumpFor(50);
    EXPECT_EQ(fake.AcceptedConnections(), 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Connection, TheControllerClosingTheConnectionKeepsMenusCaptionAndPolling) {
    // The controller closing the connection differs from a local disconnect. Panel 2 reads "
    // Remote Disconnected", but the menu entries, the caption and PollingFlag keep their connected
    // values; only the timers stop.
    Connect();
    SwitchPollingOn();
    const QString caption = w->windowTitle();
    fake.DropConnections();
    ASSERT_TRUE(PumpUntil([&] { return w->Winsock1State() == 0; }));
    PumpFor(50);

    EXPECT_EQ(Panel(2), " Remote Disconnected");
    EXPECT_EQ(w->StatusBitmap(), 101);
    EXPECT_EQ(w->ToolbarButton("ConnectDisconnect")->text(), "Connect");
    EXPECT_EQ(Dialog().cmdConnectDisconnect->text(), "Connect");
    EXPECT_EQ(ConnectionEntries(), kConnectedEntries);
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_TRUE(w->PollingFlag);
    EXPECT_EQ(w->TimerSwitchButton->text(), "Disable");
    EXPECT_FALSE(w->CurrentPositionTimer->isActive());
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_TRUE(messages.shown.empty());

    // A new connection resumes polling.
    Connect();
    // PollingFlag survived the close, so the new connection restarts the poll timer without the
    // switch being touched.
    EXPECT_TRUE(w->CurrentPositionTimer->isActive());
    EXPECT_EQ(w->TimerSwitchButton->text(), "Disable");
    EXPECT_EQ(fake.AcceptedConnections(), 2);
}

TEST_F(Connection, AfterTheControllerClosedWhilePollingTheValuesAreGreyedAndCommandsSaySo) {
    Connect();
    // Register 90 feeds LP X, which shows 1000 at index 0.
    fake.SetHolding32(90, 1000);         // LP X
    // 0xFFFFFFFE in EP U is shown as -2 at index 7, so the 32-bit value is read as signed.
    fake.SetHolding32(104, 0xFFFFFFFE);  // EP U
    SwitchPollingOn();
    PollOnce();
    const QStringList shown = Texts();
    // The velocity boxes stay empty because Get Velocity is not ticked in this test.
    ASSERT_EQ(shown, QStringList({"1000", "0", "0", "0", "0", "0", "0", "-2", "", "", "", ""}));
    EXPECT_EQ(Greyed(), kNoneGreyed);

    ControllerCloses();
    // The positions stay, greyed; the velocity boxes hold no value.
    EXPECT_EQ(Texts(), shown);
    std::vector<bool> positionsGreyed(12, true);
    // Indices 8 to 11 are the empty velocity boxes, and an empty box is expected in the palette
    // colour. Only the eight position boxes become greyed.
    for (int i = 8; i < 12; ++i) positionsGreyed[i] = false;
    EXPECT_EQ(Greyed(), positionsGreyed);
    // Neither the close nor a poll tick raises a box.
    w->CurrentPositionTimer_Timer();
    EXPECT_TRUE(messages.shown.empty());

    // The panel shows a command the socket would carry.
    w->PanelReadyFlag = false;
    w->ShowCommandPanel(QStringLiteral("SET_V"), false);
    w->PanelReadyFlag = true;
    // Each case is one way to issue a command while the socket is closed. Each must raise one
    // not-connected box, send nothing and leave the buttons ready.
    struct Case {
        const char* name;
        std::function<void()> click;
    };
    const Case cases[] = {
        {"Run Batch", [&] { w->mnu_RunBatch->trigger(); }},
        {"toolbar Run Batch", [&] { w->Toolbar1_ButtonClick(w->ToolbarButton("RunBatch")); }},
        {"Zero LP", [&] { w->LP_To_ZERO_Button->click(); }},
        {"Zero EP", [&] { w->EP_To_ZERO_Button->click(); }},
        {"Send", [&] { w->Panel->Send_Button->click(); }},
    };
    // The requests are cleared once before all five cases, so the later emptiness check covers
    // every one of them.
    fake.ClearRequests();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        c.click();
        ExpectOneNotConnectedBox();
        // Nothing waits for a reply: the buttons stay ready.
        EXPECT_TRUE(ButtonsReady());
        EXPECT_FALSE(w->RunBatchInProc);
    }
    // Pumping lets any queued write go out before the fake's requests are checked.
    PumpFor(50);
    EXPECT_TRUE(fake.Requests().empty());
    EXPECT_EQ(fake.AcceptedConnections(), 1);
    EXPECT_EQ(Texts(), shown);
    EXPECT_EQ(Greyed(), positionsGreyed);

    // Reconnecting resumes polling; the next reply is current again.
    messages.shown.clear();
    // The new value (2000) lets the poll after the reconnect be told apart from the value kept
    // while greyed.
    fake.SetHolding32(90, 2000);
    Connect();
    EXPECT_TRUE(w->CurrentPositionTimer->isActive());
    EXPECT_EQ(w->TimerSwitchButton->text(), "Disable");
    EXPECT_EQ(Greyed(), positionsGreyed);  // until that reply
    PollOnce();
    EXPECT_EQ(Texts(), QStringList({"2000", "0", "0", "0", "0", "0", "0", "-2", "", "", "", ""}));
    EXPECT_EQ(Greyed(), kNoneGreyed);
    EXPECT_TRUE(w->CurrentPositionTimer->isActive());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Connection, AfterTheControllerClosedWithPollingOffEnableAndCurrentValuesSaySo) {
    Connect();
    ControllerCloses();
    ASSERT_TRUE(w->TimerSwitchButton->isEnabled());
    ASSERT_TRUE(w->CurrentValuesButton->isEnabled());
    for (QPushButton* button : {w->TimerSwitchButton, w->CurrentValuesButton}) {
        SCOPED_TRACE(button->objectName().toStdString());
        messages.shown.clear();
        button->click();
        ExpectOneNotConnectedBox();
        ExpectPollingOff();
        EXPECT_TRUE(w->CurrentValuesButton->isEnabled());
    }
    PumpFor(20);
    EXPECT_EQ(fake.Requests().size(), 0u);
    EXPECT_EQ(fake.AcceptedConnections(), 1);
}

TEST_F(Connection, EveryLossOfTheConnectionGreysTheValuesTheBoxesHold) {
    // Four ways to lose the connection. Each one must keep the boxes' texts and grey all twelve,
    // because the velocity boxes now hold values.
    struct Case {
        const char* name;
        std::function<void()> lose;
    };
    const Case cases[] = {
        {"controller closes", [&] { ControllerCloses(); }},
        {"socket error",
         [&] {
             // Answering No declines the reconnect, so the socket stays closed. PumpUntil waits
             // until the error handler has raised its box.
             messages.answers = {MsgAnswer::No};
             emit w->Winsock1->errorOccurred(QAbstractSocket::NetworkError);
             ASSERT_TRUE(PumpUntil([&] { return !messages.shown.empty(); }));
         }},
        {"toolbar", [&] { w->Toolbar1_ButtonClick(w->ToolbarButton("ConnectDisconnect")); }},
        {"menu", [&] { w->mnu_Disconnect->trigger(); }},
    };
    // Register 112 feeds velocity U, the last box, so after the poll shown.last() must read 5.
    fake.SetHolding32(112, 5);   // velocity U
    w->chkGetVelocity->click();  // ticked
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reconnects and polls again, so every loss starts from a connected window with
        // current, ungreyed values.
        Connect();
        PollOnce();
        const QStringList shown = Texts();
        ASSERT_EQ(shown.last(), "5");
        EXPECT_EQ(Greyed(), kNoneGreyed);
        c.lose();
        EXPECT_EQ(w->Winsock1State(), 0);
        EXPECT_EQ(Texts(), shown);
        EXPECT_EQ(Greyed(), std::vector<bool>(12, true));
    }
    // Unticking "Get Velocity" empties the velocity boxes: nothing greyed is left there.
    w->chkGetVelocity->click();
    // Positions stay greyed, while the velocity boxes are emptied and go back to the palette
    // colour.
    EXPECT_EQ(Greyed(), (std::vector<bool>{true, true, true, true, true, true, true, true, false,
                                           false, false, false}));
}

TEST_F(Connection, ASocketErrorWhilePollingShowsTheDisconnectedStateAndYesReconnects) {
    Connect();
    SwitchPollingOn();
    // onShow runs while the box is up, before the answer is applied. It checks the disconnected
    // state at the moment of the question, and the flag proves it ran.
    bool checkedWhileAsked = false;
    messages.answers = {MsgAnswer::Yes};
    messages.onShow = [&](const MessageRequest&) {
        EXPECT_EQ(Panel(4), "Send Status: Socket Error");
        EXPECT_EQ(w->Winsock1State(), 0);
        EXPECT_EQ(Dialog().cmdConnectDisconnect->text(), "Connect");
        ExpectDisconnectedState();
        ExpectPollingOff();
        checkedWhileAsked = true;
    };
    // Emitting the signal directly raises a socket error without any real fault on the connection.
    emit w->Winsock1->errorOccurred(QAbstractSocket::NetworkError);
    ASSERT_TRUE(PumpUntil([&] { return !messages.shown.empty(); }));

    EXPECT_TRUE(checkedWhileAsked);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kReconnectQuestion);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(messages.shown[0].title, "");

    // Yes connected again through the dialog, which then unloaded.
    EXPECT_EQ(w->Winsock1State(), 7);
    EXPECT_EQ(fake.AcceptedConnections(), 2);
    EXPECT_FALSE(Forms::IsLoaded<ConnectForm>());
    EXPECT_EQ(Globals().ServerIP, "127.0.0.1");
    EXPECT_EQ(ConnectionEntries(), kConnectedEntries);
}

TEST_F(Connection, ARefusedConnectFromTheDialogLeavesItOpenAfterTheReconnectQuestion) {
    ::setenv("NXK_MODBUS_PORT", std::to_string(fake::ClosedPort()).c_str(), 1);
    ConnectForm& dialog = Forms::Show<ConnectForm>();
    messages.answers = {MsgAnswer::No};
    dialog.cmdConnectDisconnect->click();
    // The wait ends only when the box has been shown and the dialog's button is enabled again, so
    // the refusal has been fully handled.
    ASSERT_TRUE(PumpUntil(
        [&] { return !messages.shown.empty() && dialog.cmdConnectDisconnect->isEnabled(); }));

    ASSERT_EQ(messages.texts(), QStringList{kReconnectQuestion});
    ASSERT_TRUE(Forms::IsLoaded<ConnectForm>());
    EXPECT_EQ(&Dialog(), &dialog);
    EXPECT_TRUE(OwnVisible(&dialog));
    EXPECT_EQ(dialog.cmdConnectDisconnect->text(), "Connect");
    EXPECT_EQ(w->Winsock1State(), 0);
    ExpectDisconnectedState();
}

TEST_F(Connection, AnAddressThatIsNoIPv4AddressFailsQuietly) {
    // The clock is started at 0 here.
    TestClock clock(0);
    clock.Run(50);  // the dialog's fixed wait passes quickly
    const QString addresses[] = {
        "", "abc", "999.1.1.1", "127.0.0.1:502", "127.1", QString("127.0.0.1") + QChar(0) + "9"};
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        ConnectForm& dialog = Forms::Show<ConnectForm>();
        dialog.ServeripText->setText(address);
        dialog.ConnectDisconnect();
        ASSERT_TRUE(Forms::IsLoaded<ConnectForm>());
        EXPECT_TRUE(OwnVisible(&dialog));
        EXPECT_EQ(dialog.cmdConnectDisconnect->text(), "Connect");
        EXPECT_TRUE(dialog.cmdConnectDisconnect->isEnabled());
        ExpectDisconnectedState();

        // The toolbar's connect wait, kept short here so that each failing address returns
        // quickly.
        w->ConnectionTimeout = 100;
        w->Toolbar1_ButtonClick(w->ToolbarButton("ConnectDisconnect"));
        EXPECT_EQ(w->Winsock1State(), 0);
        EXPECT_EQ(Panel(2), "TCP/IP Status: Disconnected");
        EXPECT_TRUE(w->ToolbarButton("ConnectDisconnect")->isEnabled());
    }
    EXPECT_EQ(fake.AcceptedConnections(), 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Connection, BlanksAndNulsAroundTheAddressAreIgnored) {
    // Trailing blanks, trailing NULs, and a leading blank and tab are all stripped. Unlike the NUL
    // followed by a digit above, each of these connects, three times in all.
    const QString addresses[] = {"127.0.0.1      ", QString("127.0.0.1") + QChar(0) + QChar(0),
                                 " \t127.0.0.1"};
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        Dialog().ServeripText->setText(address);
        Connect();
        // Disconnecting after each case lets the next address open a fresh connection.
        w->Toolbar1_ButtonClick(w->ToolbarButton("ConnectDisconnect"));  // now "Disconnect"
        EXPECT_EQ(w->Winsock1State(), 0);
    }
    EXPECT_EQ(fake.AcceptedConnections(), 3);
}

TEST_F(Connection, EnterInTheAddressBoxConnectsAndDisconnectsLikeTheButton) {
    // Runs once with polling on and once with it off. In both, the Enter that disconnects must
    // also leave polling off.
    for (bool polling : {true, false}) {
        SCOPED_TRACE(polling ? "polling on" : "polling off");
        ConnectForm& dialog = Forms::Show<ConnectForm>();
        dialog.ServeripText->setText("127.0.0.1");
        QTest::keyClick(dialog.ServeripText, Qt::Key_Return);
        ASSERT_TRUE(PumpUntil([&] { return !Forms::IsLoaded<ConnectForm>(); }));
        EXPECT_EQ(w->Winsock1State(), 7);
        EXPECT_EQ(Globals().ServerIP, "127.0.0.1");
        if (polling) SwitchPollingOn();

        // The dialog comes back with the address and "Disconnect".
        ConnectForm& again = Forms::Show<ConnectForm>();
        EXPECT_EQ(again.ServeripText->text(), "127.0.0.1");
        EXPECT_EQ(again.cmdConnectDisconnect->text(), "Disconnect");
        w->StatusPanel(6)->setText("x");
        // Panel 6 was set to "x" just before, so seeing it empty afterwards shows this Enter took
        // the disconnect path, as the button does.
        QTest::keyClick(again.ServeripText, Qt::Key_Return);
        ASSERT_TRUE(PumpUntil([&] { return w->Winsock1State() == 0; }));
        PumpFor(20);
        ASSERT_TRUE(Forms::IsLoaded<ConnectForm>());
        EXPECT_TRUE(OwnVisible(&again));
        EXPECT_EQ(again.cmdConnectDisconnect->text(), "Connect");
        EXPECT_EQ(Panel(6), "");
        ExpectDisconnectedState();
        ExpectPollingOff();

        // Other keys only type.
        QTest::keyClicks(again.ServeripText, "9");
        PumpFor(20);
        EXPECT_EQ(again.ServeripText->text(), "127.0.0.19");
        EXPECT_EQ(w->Winsock1State(), 0);
        // Unloading lets the next pass show a fresh dialog.
        Forms::Unload(again);
    }
    EXPECT_EQ(fake.AcceptedConnections(), 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Connection, AConnectRequestWhileAnAttemptIsPendingIsIgnored) {
    // "x" is a marker: a connect or disconnect request empties panel 6, so "x" still there shows
    // both requests were ignored.
    w->StatusPanel(6)->setText("x");
    w->StartWinsock1Connect("127.0.0.1");
    // With no attempt pending there is nothing to test, so the test is skipped rather than failed.
    if (!w->Winsock1ConnectPending()) GTEST_SKIP() << "the connect finished at once";

    Dialog().ConnectDisconnect();
    w->Toolbar1_ButtonClick(w->ToolbarButton("ConnectDisconnect"));
    EXPECT_TRUE(w->Winsock1ConnectPending());
    EXPECT_EQ(Panel(6), "x");
    EXPECT_TRUE(Dialog().cmdConnectDisconnect->isEnabled());
    EXPECT_TRUE(w->ToolbarButton("ConnectDisconnect")->isEnabled());

    ASSERT_TRUE(PumpUntil([&] { return w->Winsock1State() == 7; }));
    PumpFor(50);
    EXPECT_EQ(fake.AcceptedConnections(), 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Connection, TheMenuAndTheToolbarDisconnect) {
    struct Case {
        const char* name;
        // The lambdas take the window as a parameter and capture nothing.
        std::function<void(MotionControlProgrammTest&)> disconnect;
    };
    const Case cases[] = {
        {"menu", [](MotionControlProgrammTest& w) { w.mnu_Disconnect->trigger(); }},
        {"toolbar",
         [](MotionControlProgrammTest& w) {
             w.Toolbar1_ButtonClick(w.ToolbarButton("ConnectDisconnect"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connect();
        SwitchPollingOn();
        c.disconnect(*w);
        EXPECT_EQ(w->Winsock1State(), 0);
        EXPECT_EQ(Dialog().cmdConnectDisconnect->text(), "Connect");
        ExpectDisconnectedState();
        ExpectPollingOff();
        PumpFor(50);
        EXPECT_EQ(Panel(2), "TCP/IP Status: Disconnected");  // no close event follows
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Connection, TheDialogsConnectWaitsAFixed1000MsOfTheClockNotTheConnectTimeOut) {
    // The tick count wraps during the wait.
    const uint32_t start = 0xFFFFFE00u;
    TestClock clock(start);
    // A 5 ms timeout would end the wait long before 1000 ms if the dialog used it.
    w->ConnectionTimeout = 5;  // the toolbar's wait; not the dialog's
    ConnectForm& dialog = Forms::Show<ConnectForm>();
    dialog.ServeripText->setText("127.0.0.1");

    bool connectedAt999 = false;
    bool waitingAt999 = false;
    // ConnectDisconnect handles events while it waits, so these single-shot timers fire inside
    // that call and move the clock. The first sets it to 999 ms after the start.
    QTimer::singleShot(100, [&] { clock.now = start + 999; });
    // At 999 ms the socket is already connected while the dialog is still loaded with its button
    // disabled. Moving the clock to 1000 then ends the wait.
    QTimer::singleShot(250, [&] {
        connectedAt999 = w->Winsock1State() == 7;
        waitingAt999 = Forms::IsLoaded<ConnectForm>() && !dialog.cmdConnectDisconnect->isEnabled();
        clock.now = start + 1000;
    });
    dialog.ConnectDisconnect();

    EXPECT_TRUE(connectedAt999);
    EXPECT_TRUE(waitingAt999);
    EXPECT_EQ(clock.now, start + 1000);  // the wait ended only at 1000 ms
    EXPECT_FALSE(Forms::IsLoaded<ConnectForm>());
    EXPECT_EQ(w->Winsock1State(), 7);
    EXPECT_TRUE(messages.shown.empty());
}

TEST(ConnectionCaption, NamesTheHostAndTheRemoteAddress) {
    // ConnectionCaption joins its three arguments into the caption with fixed spacing.
    EXPECT_EQ(ConnectionCaption("bench-pc", "10.0.0.2", "127.0.0.1"),
              "Drivix - Client host name: bench-pc;   IP: 10.0.0.2;        Remote Host IP: "
              "127.0.0.1");
    // Passing " DISCONNECTED" with its leading blank gives two spaces after "Remote Host IP:",
    // which is the caption the disconnected window shows.
    EXPECT_EQ(ConnectionCaption("bench-pc", "10.0.0.2", " DISCONNECTED"),
              "Drivix - Client host name: bench-pc;   IP: 10.0.0.2;        Remote Host IP:  "
              "DISCONNECTED");
}
