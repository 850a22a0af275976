// The network-settings window over Ethernet in the main window against the
// fake controller: the read when it comes to the front, "Get Setting", "Set"
// with its waits and the reconnect to the new address, "Lock" and "Unlock",
// the tab click that proposes the PC's own address, and boxes that cannot be
// written. Then "Set" against a host that records what it is asked to do.
#include "aux_windows/nx_k4720b_set_form.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "../main_window/engine_fixture.h"
#include "sending/command_dispatch.h"

using namespace engine_test;

namespace {

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));  // blanks are skipped
}

// Steps run one after the other on a 1 ms timer while the code under test
// waits; a step returns true when it is done, false to be tried again.
class Script {
  public:
    // The timer fires only while an event loop runs, that is, while the code under test waits
    // inside a click handler. A script must therefore be built before the click it accompanies.
    // Each tick runs at most the current step, and a step that returns false runs again on the
    // next tick. The lambda captures this, which is sound only because a Script holds a QTimer and
    // so cannot be copied or moved.
    explicit Script(std::vector<std::function<bool()>> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (next_ < steps_.size() && steps_[next_]()) ++next_;
        });
        timer_.start(1);
    }
    // True once every step has returned true. An empty list counts as finished at once.
    bool Finished() const { return next_ == steps_.size(); }

  private:
    std::vector<std::function<bool()>> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

using Boxes = std::array<QLineEdit*, 4>;

// Writes the four texts into the four boxes in order, so index 0 is the first octet.
void SetTexts(const Boxes& boxes, std::array<const char*, 4> texts) {
    for (std::size_t i = 0; i < 4; ++i) boxes[i]->setText(QString::fromLatin1(texts[i]));
}

QStringList Texts(const Boxes& boxes) {
    QStringList texts;
    for (QLineEdit* box : boxes) texts << box->text();
    return texts;
}

// The texts the window shows when nothing has been read, as
// OpenedWhileDisconnectedItShowsTheDesignValuesAndSendsNothing checks. The From and To values show
// up in the tab-click cases.
const QStringList kDesignAddress{"192", "168", "0", "16"};
const QStringList kDesignMask{"255", "255", "255", "0"};
const QStringList kDesignGateway{"192", "168", "0", "254"};
const QStringList kDesignFrom{"192", "168", "0", "101"};
const QStringList kDesignTo{"192", "168", "0", "102"};
// The address the window proposes for the PC under this fixture, as the tab-click cases expect.
const QStringList kLoopback{"127", "0", "0", "1"};

class EthernetSettings : public EngineTest {
  public:
    NX_K4720B_SetForm& Form() { return Forms::Get<NX_K4720B_SetForm>(); }
    Boxes Address() {
        return {Form().txtSetIP1, Form().txtSetIP2, Form().txtSetIP3, Form().txtSetIP4};
    }
    Boxes Mask() {
        return {Form().txtSetMask1, Form().txtSetMask2, Form().txtSetMask3, Form().txtSetMask4};
    }
    Boxes Gateway() {
        return {Form().txtSetGate1, Form().txtSetGate2, Form().txtSetGate3, Form().txtSetGate4};
    }
    Boxes From() {
        return {Form().txt_FrmIP1, Form().txt_FrmIP2, Form().txt_FrmIP3, Form().txt_FrmIP4};
    }
    Boxes To() { return {Form().txt_ToIP1, Form().txt_ToIP2, Form().txt_ToIP3, Form().txt_ToIP4}; }

    // The raw bytes of every request the fake controller recorded. Requests().front() is treated
    // as the first one sent.
    std::vector<QByteArray> Sent() const {
        std::vector<QByteArray> frames;
        for (const fake::Request& r : fake.Requests()) frames.push_back(ToQ(r.bytes));
        return frames;
    }

  protected:
    // The frame without its transaction id.
    static QByteArray WithoutId(const QByteArray& frame) { return frame.mid(2); }

    // The first request since the controller's record was emptied has been
    // answered: its reply is in a reply log.
    bool FirstSentAnswered() const {
        // False while nothing has been sent, so a wait on it cannot succeed before the request
        // goes out.
        const std::vector<fake::Request> requests = fake.Requests();
        return !requests.empty() && ReplyLogged(IdOf(requests.front()));
    }

    // Connected, the window opened from the menu; returns once the read it
    // makes on coming to the front has been answered, with the controller's
    // request record emptied.
    NX_K4720B_SetForm& OpenConnected() {
        // Triggering the menu entry opens the window, which reads registers 25 to 30 when it comes
        // to the front. The request record is cleared only after that read is answered, so a
        // test's own frames start at Sent()[0].
        Connect();
        w->mnu_ByEthernet->trigger();
        EXPECT_TRUE(PumpUntil([&] { return FirstSentAnswered(); }));
        PumpFor(20);
        fake.ClearRequests();
        return Form();
    }
};

}  // namespace

// ---- Coming to the front, "Get Setting" ------------------------------------------------

TEST_F(EthernetSettings, OpenedWhileConnectedItShowsRegisters25To30) {
    const uint16_t registers[] = {0x0A00, 0x0007, 0xFFFF, 0xFF00, 0x0A00, 0x00FE};
    for (uint16_t i = 0; i < 6; ++i) fake.SetHolding(uint16_t(25 + i), registers[i]);
    Connect();
    w->mnu_ByEthernet->trigger();
    ASSERT_TRUE(PumpUntil([&] { return FirstSentAnswered(); }));

    EXPECT_EQ(Texts(Address()), QStringList({"10", "0", "0", "7"}));
    EXPECT_EQ(Texts(Mask()), QStringList({"255", "255", "255", "0"}));
    EXPECT_EQ(Texts(Gateway()), QStringList({"10", "0", "0", "254"}));
    ASSERT_FALSE(Sent().empty());
    // After the two id bytes come protocol 0000, length 0006, unit 01, function 03, start 0x0019 =
    // 25 and count 6, which is registers 25 to 30.
    EXPECT_EQ(WithoutId(Sent()[0]), Hex("00 00 00 06 01 03 00 19 00 06"));
    EXPECT_EQ(Form().lblSetStatus->text(), "");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EthernetSettings, OpenedWhileDisconnectedItShowsTheDesignValuesAndSendsNothing) {
    Forms::Show<NX_K4720B_SetForm>();
    PumpFor(50);
    EXPECT_EQ(Texts(Address()), kDesignAddress);
    EXPECT_EQ(Texts(Mask()), kDesignMask);
    EXPECT_EQ(Texts(Gateway()), kDesignGateway);
    EXPECT_EQ(fake.AcceptedConnections(), 0);
    EXPECT_TRUE(messages.shown.empty());
}

// Register 25 = 0x0102 gives the address "1","2" and register 30 = 0x0304 gives the gateway's last
// octets "3","4". The registers not set here read as 0.
TEST_F(EthernetSettings, GetSettingReadsDuringItsWaitOf500Ms) {
    NX_K4720B_SetForm& f = OpenConnected();
    fake.SetHolding(25, 0x0102);
    fake.SetHolding(30, 0x0304);
    f.lblSetStatus->setText("x");
    // The first step waits for the reply and moves the clock to 5499. The second step finds the
    // button still disabled and moves the clock to 5500, the end of a 500 ms wait counted from
    // 5000. The click then returns with the button enabled and the "x" label cleared.
    TestClock clock(5000);
    bool waitingAt499 = false;
    Script script({
        [&] {
            if (!FirstSentAnswered()) return false;  // the reply fills the boxes
            clock.now = 5499;
            return true;
        },
        [&] {
            waitingAt499 = !f.cmdGetSetting->isEnabled();
            clock.now = 5500;
            return true;
        },
    });
    f.cmdGetSetting_Click();

    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(waitingAt499);
    EXPECT_TRUE(f.cmdGetSetting->isEnabled());
    EXPECT_EQ(f.lblSetStatus->text(), "");
    EXPECT_EQ(Texts(Address()), QStringList({"1", "2", "0", "0"}));
    EXPECT_EQ(Texts(Gateway()), QStringList({"0", "0", "3", "4"}));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(WithoutId(Sent()[0]), Hex("00 00 00 06 01 03 00 19 00 06"));
}

// ---- "Set" ------------------------------------------------------------------------------

TEST_F(EthernetSettings, SetWritesWaits9SecondsAndReconnectsToTheNewAddress) {
    NX_K4720B_SetForm& f = OpenConnected();
    // Leading zeros are accepted: "000" and "001" are written as the bytes 00 and 01.
    SetTexts(Address(), {"127", "000", "0", "001"});
    SetTexts(Mask(), {"255", "255", "255", "0"});
    SetTexts(Gateway(), {"127", "0", "0", "254"});
    f.lblSetStatus->clear();
    // The old address goes; the new one comes from the boxes.
    Dialog().ServeripText->setText("no address");

    // 0xFFFFF000 leaves 4096 ms before the 32-bit count wraps. start + 8999 is therefore 4903, and
    // both waits must be measured across the wrap.
    const uint32_t start = 0xFFFFF000u;  // the tick count wraps during the waits
    TestClock clock(start);
    struct Seen {
        QString label;
        int socket = -1;
        bool buttonEnabled = true;
    };
    // Each snapshot records the status label, the socket state and whether the Set button is
    // enabled, taken at the moment the step runs.
    Seen written, at8999, at9000, at9999;
    QString serverAddressAt9000;
    Script script({
        [&] {
            // The write has been answered: the 9 s wait runs.
            if (!FirstSentAnswered()) return false;
            written = {f.lblSetStatus->text(), w->Winsock1State(), f.cmdSetConnection->isEnabled()};
            clock.now = start + 8999;
            return true;
        },
        [&] {
            at8999 = {f.lblSetStatus->text(), w->Winsock1State(), f.cmdSetConnection->isEnabled()};
            clock.now = start + 9000;
            return true;
        },
        [&] {
            // The reconnect stage is marked by the "Reconnect..." label, so this step retries
            // until that text appears.
            if (f.lblSetStatus->text() != "Reconnect...") return false;
            at9000 = {f.lblSetStatus->text(), w->Winsock1State(), f.cmdSetConnection->isEnabled()};
            serverAddressAt9000 = Dialog().ServeripText->text();
            clock.now = start + 9999;
            return true;
        },
        [&] {
            at9999 = {f.lblSetStatus->text(), w->Winsock1State(), f.cmdSetConnection->isEnabled()};
            clock.now = start + 10000;
            return true;
        },
        [&] {
            // The dialog's own connect wait.
            if (w->Winsock1State() != 7) return false;
            clock.now = start + 11000;
            return true;
        },
    });
    f.cmdSetConnection_Click();

    ASSERT_TRUE(script.Finished());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(WithoutId(Sent()[0]), Hex("00 00 00 13 01 10 00 19 00 06 0C"
                                        "7F 00 00 01 FF FF FF 00 7F 00 00 FE"));
    EXPECT_EQ(written.label, "Setting...");
    EXPECT_EQ(written.socket, 7);
    EXPECT_FALSE(written.buttonEnabled);
    EXPECT_EQ(at8999.label, "Setting...");
    EXPECT_EQ(at8999.socket, 7);
    // After the 9000 ms wait the socket is closed (0), the Set button stays disabled and the
    // server box holds the address typed into the boxes. The socket stays closed through 9999 ms,
    // so the reconnect starts only after a further 1000 ms.
    EXPECT_EQ(at9000.socket, 0);
    EXPECT_FALSE(at9000.buttonEnabled);
    EXPECT_EQ(serverAddressAt9000, "127.0.0.1");
    EXPECT_EQ(at9999.label, "Reconnect...");
    EXPECT_EQ(at9999.socket, 0);
    // The second accepted connection is the reconnect to 127.0.0.1.
    EXPECT_TRUE(fake.WaitForAccepted(2));

    EXPECT_EQ(w->Winsock1State(), 7);
    EXPECT_EQ(f.lblSetStatus->text(), "Setup OK!");
    EXPECT_TRUE(f.cmdSetConnection->isEnabled());
    EXPECT_FALSE(Forms::IsLoaded<ConnectForm>());  // unloaded after its connect
    EXPECT_EQ(Globals().ServerIP, "127.0.0.1");
    EXPECT_EQ(w->ToolbarButton("ConnectDisconnect")->text(), "Disconnect");
    EXPECT_TRUE(messages.shown.empty());
}

// Without a connection no frame is written, yet the same waits run: from 100 to 9100 for the 9000
// ms wait, then to 10100 for the 1000 ms wait, then the connect to the typed address.
TEST_F(EthernetSettings, SetWhileDisconnectedStillWaitsAndConnectsToTheTypedAddress) {
    NX_K4720B_SetForm& f = Forms::Show<NX_K4720B_SetForm>();
    PumpFor(20);
    SetTexts(Address(), {"127", "0", "0", "1"});
    TestClock clock(100);
    Script script({
        [&] {
            if (f.lblSetStatus->text() != "Setting...") return false;
            clock.now = 9100;
            return true;
        },
        [&] {
            if (f.lblSetStatus->text() != "Reconnect...") return false;
            clock.now = 10100;
            return true;
        },
        [&] {
            if (w->Winsock1State() != 7) return false;
            clock.now = 11100;
            return true;
        },
    });
    f.cmdSetConnection_Click();

    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(fake.WaitForAccepted(1));  // the controller's side counts on its own
    EXPECT_TRUE(fake.Requests().empty());
    EXPECT_EQ(f.lblSetStatus->text(), "Setup OK!");
    EXPECT_TRUE(messages.shown.empty());
}

// ---- Boxes that cannot be written -------------------------------------------------------

TEST_F(EthernetSettings, ABoxThatCannotBecomeItsByteSendsNothingAndWaitsForNothing) {
    // Each case is a text that cannot become one byte: over 255, empty, trailing letters, a
    // decimal point, a minus sign, or exponent form. Lock checks the range boxes with the same
    // refusal.
    enum class Button { Set, Lock };
    struct Case {
        Button button;
        std::function<QLineEdit*(EthernetSettings&)> box;
        const char* text;
    };
    using T = EthernetSettings;
    const Case cases[] = {
        {Button::Set, [](T& t) { return t.Form().txtSetIP1; }, "256"},
        {Button::Set, [](T& t) { return t.Form().txtSetMask3; }, ""},
        {Button::Set, [](T& t) { return t.Form().txtSetGate4; }, "1a"},
        {Button::Set, [](T& t) { return t.Form().txtSetIP4; }, "1.5"},
        {Button::Set, [](T& t) { return t.Form().txtSetGate1; }, "-1"},
        {Button::Lock, [](T& t) { return t.Form().txt_ToIP2; }, "300"},
        {Button::Lock, [](T& t) { return t.Form().txt_FrmIP1; }, "-1"},
        {Button::Lock, [](T& t) { return t.Form().txt_FrmIP4; }, "2e3"},
    };
    NX_K4720B_SetForm& f = OpenConnected();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetTexts(Address(), {"127", "0", "0", "1"});
        SetTexts(Mask(), {"255", "255", "255", "0"});
        SetTexts(Gateway(), {"127", "0", "0", "254"});
        SetTexts(From(), {"127", "0", "0", "1"});
        SetTexts(To(), {"127", "0", "0", "2"});
        c.box(*this)->setText(QString::fromLatin1(c.text));
        f.lblSetStatus->setText("before");
        f.lblStatus->setText("Lock");
        // The server box is reset so the check after the click can tell whether a refused Set
        // touched it.
        Dialog().ServeripText->setText("127.0.0.1");

        // A wait would never end on this clock; after a while the test
        // notes it and lets it end.
        TestClock clock(0);
        // The release timer runs on real time. A refused click returns before the timer fires, so
        // waited stays false. The stop afterwards keeps the timer from firing during a later case.
        bool waited = false;
        QTimer release;
        release.setSingleShot(true);
        QObject::connect(&release, &QTimer::timeout, [&] {
            waited = true;
            clock.Run(1000);
        });
        release.start(1000);
        if (c.button == Button::Set)
            f.cmdSetConnection_Click();
        else
            f.LockButton_Click();
        release.stop();
        PumpFor(30);

        EXPECT_FALSE(waited);
        EXPECT_TRUE(fake.Requests().empty());
        // The connection is left as it was: still connected, still the single accepted connection,
        // and the server box unchanged.
        EXPECT_EQ(w->Winsock1State(), 7);
        EXPECT_EQ(fake.AcceptedConnections(), 1);
        EXPECT_EQ(Dialog().ServeripText->text(), "127.0.0.1");
        // Set reports the refusal in lblSetStatus and Lock reports it in lblStatus. The other
        // label keeps its preset text.
        if (c.button == Button::Set) {
            EXPECT_EQ(f.lblSetStatus->text(), "Wrong Setting Values!");
            EXPECT_EQ(f.lblStatus->text(), "Lock");
            EXPECT_TRUE(f.cmdSetConnection->isEnabled());
        } else {
            EXPECT_EQ(f.lblStatus->text(), "Wrong Setting Values!");
            EXPECT_EQ(f.lblSetStatus->text(), "before");
            EXPECT_TRUE(f.LockButton->isEnabled());
        }

        // No settings frame is left announced: the next frame of the same
        // registers is an ordinary one. (A network-settings read's reply
        // would fill the address boxes, a lock write's set the status.)
        const QStringList address = Texts(Address());
        const QString status = f.lblStatus->text();
        if (c.button == Button::Set) {
            // An ordinary read of the same six registers has to be answered and must leave the
            // address boxes unchanged.
            ASSERT_NE(AwaitRead([&] { w->FC3_Send(ReadRequest(0, 1, 3, 25, 6)); }), 0);
        } else {
            w->FC16_Send(Fc16Request(0, 1, 20, {0x7F00, 0x0001, 0x7F00, 0x0002}));
        }
        EXPECT_EQ(Texts(Address()), address);
        EXPECT_EQ(f.lblStatus->text(), status);
        fake.ClearRequests();
    }
    EXPECT_TRUE(messages.shown.empty());
}

// ---- "Lock" and "Unlock" ----------------------------------------------------------------

TEST_F(EthernetSettings, LockAndUnlockRepliesSetTheStatusExceptionsLeaveIt) {
    struct Case {
        const char* what;
        bool lock;
        bool exception;
        const char* frame;  // without the transaction id
        const char* status;
        int boxes;  // messages shown
    };
    const Case cases[] = {
        {"lock", true, false, "00 00 00 0F 01 10 00 14 00 04 08 C0 A8 00 65 00 07 FF 00", "Lock",
         0},
        {"unlock", false, false, "00 00 00 09 01 10 00 18 00 01 02 00 01", "Unlock", 0},
        {"lock refused", true, true, "00 00 00 0F 01 10 00 14 00 04 08 C0 A8 00 65 00 07 FF 00",
         "Exception", 1},
        {"unlock refused", false, true, "00 00 00 09 01 10 00 18 00 01 02 00 01", "Exception", 1},
    };
    NX_K4720B_SetForm& f = OpenConnected();
    // Empty and non-numeric range boxes send 0; the leading number counts.
    SetTexts(To(), {"", "7ab", "255", "x"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearRequests();
        messages.shown.clear();
        // The exception is pushed for the next request only, so each exception case gets exactly
        // one refused reply.
        if (c.exception) fake.Push(fake::Behaviour::Exception(2));
        // The label is preset to "Exception". A success has to overwrite it, while an exception
        // reply leaves it and shows one message.
        f.lblStatus->setText("Exception");
        QPushButton* button = c.lock ? f.LockButton : f.UnlockBtn;

        // As with Get Setting, the button stays disabled at 499 ms after the start at 700 and is
        // enabled again once 500 ms have passed.
        TestClock clock(700);
        bool waitingAt499 = false;
        Script script({
            [&] {
                if (!FirstSentAnswered()) return false;
                clock.now = 700 + 499;
                return true;
            },
            [&] {
                waitingAt499 = !button->isEnabled();
                clock.now = 700 + 500;
                return true;
            },
        });
        if (c.lock)
            f.LockButton_Click();
        else
            f.UnlockBtn_Click();

        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(waitingAt499);
        EXPECT_TRUE(button->isEnabled());
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(WithoutId(Sent()[0]), Hex(c.frame));
        EXPECT_EQ(f.lblStatus->text(), c.status);
        EXPECT_EQ(messages.shown.size(), static_cast<std::size_t>(c.boxes));
    }
}

TEST_F(EthernetSettings, ASecondClickBeforeItsProcedureHasStartedIsIgnored) {
    NX_K4720B_SetForm& f = OpenConnected();
    TestClock clock(0);
    Script script({[&] {
        if (!FirstSentAnswered()) return false;
        clock.now = 500;
        return true;
    }});
    // Both clicks return before the procedure runs, and the first has already disabled the button.
    // PumpUntil then drives the procedure, and only one unlock frame goes out.
    f.UnlockBtn->click();
    f.UnlockBtn->click();
    EXPECT_FALSE(f.UnlockBtn->isEnabled());
    ASSERT_TRUE(PumpUntil([&] { return f.UnlockBtn->isEnabled(); }));
    PumpFor(30);
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(WithoutId(Sent()[0]), Hex("00 00 00 09 01 10 00 18 00 01 02 00 01"));
    EXPECT_EQ(f.lblStatus->text(), "Unlock");
}

// ---- The tab click ----------------------------------------------------------------------

TEST_F(EthernetSettings, ATabClickProposesThePcsAddressOnlyUnderUnlock) {
    struct Case {
        const char* status;
        std::array<uint16_t, 4> stored;  // registers 20 to 23
        QStringList fromAtClick, toAtClick;
        const char* statusAfter;
        QStringList fromAfter, toAfter;
    };
    const QStringList storedFrom{"10", "0", "0", "1"};
    const QStringList storedTo{"10", "0", "0", "9"};
    const std::array<uint16_t, 4> none{0, 0, 0, 0};
    const std::array<uint16_t, 4> range{0x0A00, 0x0001, 0x0A00, 0x0009};
    // At the click, only the "Unlock" status fills the boxes with the PC's address; "Lock" and
    // "Exception" keep the design range. The reply to the filter-state read then decides. A
    // nonzero stored range sets "Lock" and shows that range, while an all-zero range sets "Unlock"
    // and leaves the boxes.
    const Case cases[] = {
        {"Unlock", none, kLoopback, kLoopback, "Unlock", kLoopback, kLoopback},
        // The stored range then replaces the proposal.
        {"Unlock", range, kLoopback, kLoopback, "Lock", storedFrom, storedTo},
        {"Lock", none, kDesignFrom, kDesignTo, "Unlock", kDesignFrom, kDesignTo},
        {"Exception", range, kDesignFrom, kDesignTo, "Lock", storedFrom, storedTo},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.stored == none ? ", no range" : ", a range"));
        Forms::Unload<NX_K4720B_SetForm>();
        NX_K4720B_SetForm& f = Form();  // loaded unseen: no read of its own
        for (uint16_t i = 0; i < 4; ++i) fake.SetHolding(uint16_t(20 + i), c.stored[i]);
        fake.ClearRequests();
        f.lblStatus->setText(c.status);

        // The boxes are checked right after the call returns, before the read's reply is pumped
        // in.
        f.SettingTabs_Click();
        EXPECT_EQ(Texts(From()), c.fromAtClick);
        EXPECT_EQ(Texts(To()), c.toAtClick);

        ASSERT_TRUE(PumpUntil([&] { return FirstSentAnswered(); }));
        EXPECT_EQ(f.lblStatus->text(), c.statusAfter);
        EXPECT_EQ(Texts(From()), c.fromAfter);
        EXPECT_EQ(Texts(To()), c.toAfter);
        ASSERT_EQ(Sent().size(), 1u);
        // A read of 4 registers from 0x14 = 20, which is registers 20 to 23.
        EXPECT_EQ(WithoutId(Sent()[0]), Hex("00 00 00 06 01 03 00 14 00 04"));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EthernetSettings, ClickingEitherTabOfTheTabRowAsksForTheFilterState) {
    NX_K4720B_SetForm& f = OpenConnected();
    QTabBar* tabs = f.SettingTabs->tabBar();
    for (int index : {1, 1, 0}) {  // the shown tab counts as well
        SCOPED_TRACE(index);
        fake.ClearRequests();
        // The first click on tab 1 changes the shown tab, and the second hits the tab already
        // shown. Each click must still send exactly one filter-state read.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_TRUE(PumpUntil([&] { return FirstSentAnswered(); }));
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(WithoutId(Sent()[0]), Hex("00 00 00 06 01 03 00 14 00 04"));
    }
}

TEST_F(EthernetSettings, ALocalAddressThatIsNoDottedIPv4LeavesTheRangeBoxes) {
    QString local;
    // The window is built on a host whose LocalAddress returns the variable local, so each case
    // sets the PC's address before the window loads.
    Forms::SetMaker<NX_K4720B_SetForm>([&] {
        NetworkSettingsHost host;
        host.LocalAddress = [&] { return local; };
        host.roads = &w->Roads();
        return new NX_K4720B_SetForm(host);
    });
    struct Case {
        const char* local;
        QStringList from, to;
    };
    // Only an address of four dot-separated parts, each 0 to 255, is used, and it fills both From
    // and To. IPv6 text, an IPv4-mapped IPv6 address, an empty string, three parts, five parts, or
    // a part of 300 all leave the design values.
    const Case cases[] = {
        {"10.1.20.5", {"10", "1", "20", "5"}, {"10", "1", "20", "5"}},
        {"fe80::1", kDesignFrom, kDesignTo},
        {"::ffff:10.1.20.5", kDesignFrom, kDesignTo},
        {"", kDesignFrom, kDesignTo},
        {"10.1.20", kDesignFrom, kDesignTo},
        {"10.1.20.5.6", kDesignFrom, kDesignTo},
        {"10.1.300.5", kDesignFrom, kDesignTo},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        Forms::Unload<NX_K4720B_SetForm>();
        local = QString::fromLatin1(c.local);
        fake.ClearRequests();
        NX_K4720B_SetForm& f = Form();
        f.SettingTabs_Click();
        EXPECT_EQ(Texts(From()), c.from);
        EXPECT_EQ(Texts(To()), c.to);
        // The state read goes out all the same.
        ASSERT_TRUE(PumpUntil([&] { return !fake.Requests().empty(); }));
        EXPECT_EQ(WithoutId(Sent()[0]), Hex("00 00 00 06 01 03 00 14 00 04"));
        // Waits for the reply so it does not arrive while the next case's window is loading. The
        // result is not checked.
        PumpUntil([&] { return FirstSentAnswered(); });
    }
    Forms::Unload<NX_K4720B_SetForm>();
}

// ---- "Set" against a recording host -----------------------------------------------------

namespace {

class SetSequence : public ::testing::Test {
  protected:
    void SetUp() override {
        // No engine is involved here: every host callback appends to calls, and the socket state
        // and toolbar caption come from the fixture's fields.
        Forms::SetMaker<NX_K4720B_SetForm>([this] {
            return new NX_K4720B_SetForm(NetworkSettingsHost{
                [this] { return socketState; },
                [] { return QStringLiteral("127.0.0.1"); },
                [this](int32_t ms) {
                    // The hook runs inside the wait. Returning false when ms equals endProgramAt
                    // is how TheProgramEndingDuringTheWaitEndsTheProcedure makes the procedure
                    // stop.
                    calls << QStringLiteral("wait %1").arg(ms);
                    if (duringWait) duringWait(ms);
                    return !(endProgramAt == ms);
                },
                [this](const QString& address) { calls << "server " + address; },
                [this] {
                    calls << "ConnectDisconnect";
                    // Only a connected socket (7) is closed here, and the caption is never
                    // changed, so a caption of "Disconnect" stays as set.
                    if (socketState == 7) socketState = 0;
                },
                [this] { return toolbarCaption; },
                [this] {
                    calls << "CloseConnection";
                    socketState = 0;
                },
            });
        });
    }
    void TearDown() override {
        Forms::Unload<NX_K4720B_SetForm>();
        // Resets the maker so tests after these build the window in the normal way.
        Forms::SetMaker<NX_K4720B_SetForm>({});
        PumpFor(10);
    }

    NX_K4720B_SetForm& Form() { return Forms::Get<NX_K4720B_SetForm>(); }
    void TypeAddress() {
        SetTexts({Form().txtSetIP1, Form().txtSetIP2, Form().txtSetIP3, Form().txtSetIP4},
                 {"127", "000", "0", "001"});
    }

    ScriptedMessages messages;
    int socketState = 7;
    QString toolbarCaption = "Connect";
    // -1 never equals a wait length, so by default every wait returns true.
    int32_t endProgramAt = -1;
    std::function<void(int32_t)> duringWait;
    QStringList calls;
};

}  // namespace

TEST_F(SetSequence, TheReconnectFollowsTheSocketStateAndTheToolbarCaption) {
    struct Case {
        const char* what;
        int socket;
        const char* caption;
        QStringList calls;
    };
    // The connected case drops the socket with ConnectDisconnect before the 1000 ms wait. The
    // closed case skips the drop. The connecting (3) and host lookup (1) cases use CloseConnection
    // instead. With the caption still "Disconnect" a second ConnectDisconnect is made, since the
    // mock never changes that caption.
    const Case cases[] = {
        {"connected",
         7,
         "Connect",
         {"wait 9000", "server 127.0.0.1", "ConnectDisconnect", "wait 1000", "ConnectDisconnect"}},
        {"closed",
         0,
         "Connect",
         {"wait 9000", "server 127.0.0.1", "wait 1000", "ConnectDisconnect"}},
        {"connecting",
         3,
         "Connect",
         {"wait 9000", "server 127.0.0.1", "CloseConnection", "wait 1000", "ConnectDisconnect"}},
        {"host lookup",
         1,
         "Connect",
         {"wait 9000", "server 127.0.0.1", "CloseConnection", "wait 1000", "ConnectDisconnect"}},
        {"the toolbar still shows Disconnect",
         7,
         "Disconnect",
         {"wait 9000", "server 127.0.0.1", "ConnectDisconnect", "ConnectDisconnect", "wait 1000",
          "ConnectDisconnect"}},
    };
    // The same window serves every case. It ends each run at "Reconnect..." with Set enabled, so
    // the previous run does not block the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        socketState = c.socket;
        toolbarCaption = c.caption;
        TypeAddress();
        Form().cmdSetConnection_Click();
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(Form().lblSetStatus->text(), "Reconnect...");
        EXPECT_TRUE(Form().cmdSetConnection->isEnabled());
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SetSequence, TheProgramEndingDuringTheWaitEndsTheProcedure) {
    // The first wait returns false, so nothing after it runs and the label stays at "Setting...".
    endProgramAt = 9000;
    TypeAddress();
    Form().cmdSetConnection_Click();
    EXPECT_EQ(calls, QStringList({"wait 9000"}));
    EXPECT_EQ(Form().lblSetStatus->text(), "Setting...");
}

TEST_F(SetSequence, ClosedDuringTheWaitTheWindowStillLetsTheConsoleFollowTheController) {
    NX_K4720B_SetForm* reopened = nullptr;
    // The window is closed from inside the 9000 ms wait. The procedure still sets the server
    // address and reconnects, and the window that Form() loads afterwards shows the empty label
    // and an enabled Set button.
    duringWait = [&](int32_t ms) {
        if (ms != 9000) return;
        Form().cmdExit_Click();
        reopened = &Form();  // a new window, from its design values
    };
    TypeAddress();
    Form().cmdSetConnection_Click();
    EXPECT_EQ(calls, QStringList({"wait 9000", "server 127.0.0.1", "ConnectDisconnect", "wait 1000",
                                  "ConnectDisconnect"}));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->lblSetStatus->text(), "");
    EXPECT_TRUE(reopened->cmdSetConnection->isEnabled());
}

TEST_F(SetSequence, AWrongBoxDoesNothingButSayIt) {
    TypeAddress();
    // An empty gateway box refuses the Set before any host callback, so calls stays empty.
    Form().txtSetGate2->setText("");
    Form().cmdSetConnection_Click();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Form().lblSetStatus->text(), "Wrong Setting Values!");
    EXPECT_TRUE(Form().cmdSetConnection->isEnabled());
}
