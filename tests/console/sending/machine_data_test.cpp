// The panel's READ_MD and WRITE_MD against the fake controller: reads, and
// writes above MD1023, reach it through the device library on a connection
// of its own to unit 1, whether or not the console's socket is connected;
// writes up to MD1023 are command frames on the console's socket.
#include "sending/machine_data.h"

#include <QCoreApplication>
#include <bit>

#include "dispatch_fixture.h"
#include "sending/table_dispatch.h"
#include "state/global_variables.h"

using namespace dispatch_test;

namespace {

class PanelMachineData : public DispatchTest {
  protected:
    void TearDown() override {
        UsePort(fake.port());
        DispatchTest::TearDown();
    }

    ComboBox& Md() { return *w->Panel->cbo_Write[1]; }
    ComboBox& Long() { return *w->Panel->cbo_Write[2]; }
    ComboBox& Float() { return *w->Panel->cbo_Write[3]; }
    QString LongData() { return w->Panel->txt_1_Write->text(); }
    QString FloatData() { return w->Panel->txt_2_Write->text(); }

    // The panel's Send.
    void Send() { w->Send_Button_Click(); }

    // READ_MD of mdText on a card that the library road does not use.
    void ReadMd(const QString& mdText) {
        ShowPanel("READ_MD");
        w->Panel->CardNo_ComboBox->setText("2");
        Md().setText(mdText);
        w->Panel->txt_1_Write->setText("x");
        w->Panel->txt_2_Write->setText("x");
        Send();
    }
    void WriteMd(const QString& md, const QString& longText, const QString& floatText) {
        ShowPanel("WRITE_MD");
        w->Panel->CardNo_ComboBox->setText("2");
        Md().setText(md);
        Long().setText(longText);
        Float().setText(floatText);
        Send();
    }

    // A function-code-3 read of machine data MD md from unit 1, as the
    // library sends it.
    static QByteArray LibraryRead(uint16_t reg) {
        QByteArray f = Hex("00 01 00 00 00 06 01 03");
        Put16(f, reg);
        return f + Hex("00 02");
    }
};

TEST_F(PanelMachineData, ReadMdShowsTheValueInTheBoxOfItsKindAndZeroInTheOther) {
    struct Case {
        const char* md;
        uint16_t reg;
        uint32_t bits;
        const char* longData;
        const char* floatData;
    };
    const Case cases[] = {
        {"5", 3010, 0xFFFFFFF9u, "-7", "0"},
        {"1023", 5046, 123456789u, "123456789", "0"},
        {"1024", 5048, std::bit_cast<uint32_t>(-2.5f), "0", "-2.5"},
        {"1500", 6000, std::bit_cast<uint32_t>(1.25e-3f), "0", "0.00125"},
        // The split is made on the number converted once, halves to even:
        // 1023.5 is MD 1024, a float entry; 1022.5 is MD 1022.
        {"1023.5", 5048, std::bit_cast<uint32_t>(3.5f), "0", "3.5"},
        {"1022.5", 5044, 42u, "42", "0"},
        {" 7 ", 3014, 8u, "8", "0"},
    };
    for (bool consoleConnected : {true, false}) {
        SCOPED_TRACE(consoleConnected ? "console connected" : "console disconnected");
        fake.ClearRequests();
        if (consoleConnected) Connect();
        std::size_t n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.md);
            fake.SetHolding32(c.reg, c.bits);
            const int accepted = fake.AcceptedConnections();
            ReadMd(c.md);
            const fake::Request request = RequestNo(++n);
            EXPECT_EQ(ToQ(request.bytes), LibraryRead(c.reg));
            EXPECT_EQ(request.connection, accepted + 1);  // a connection of its own
            EXPECT_EQ(LongData(), c.longData);
            EXPECT_EQ(FloatData(), c.floatData);
            EXPECT_TRUE(ButtonsReady());
            EXPECT_NE(Globals().DeviceSocket, -1);
        }
        EXPECT_EQ(w->Winsock1State() == 7, consoleConnected);
        // The console's counting is untouched: its first request carries id 1.
        if (consoleConnected) {
            EXPECT_EQ(IdOfNextRequest(), 1);
            w->Toolbar1_ButtonClick(w->ToolbarButton("ConnectDisconnect"));
        }
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PanelMachineData, ReadMdOfAnEmptyFieldReadsMdZeroAndShowsZeroInTheField) {
    fake.SetHolding32(3000, 17);
    ReadMd("");
    EXPECT_EQ(Request(1), LibraryRead(3000));
    EXPECT_EQ(Md().text(), "0");
    EXPECT_EQ(LongData(), "17");
    EXPECT_EQ(FloatData(), "0");
}

TEST_F(PanelMachineData, WriteMdAbove1023GoesThroughTheLibraryToUnitOne) {
    struct Case {
        const char* md;
        const char* floatText;
        const char* afterMd;  // the frame from the MD number on
    };
    const Case cases[] = {
        {"1024", "1.5", "00 00 04 00 00 00 00 00 3F C0 00 00"},
        {"2047", "-0.75", "00 00 07 FF 00 00 00 00 BF 40 00 00"},
        {"1023.5", "", "00 00 04 00 00 00 00 00 00 00 00 00"},  // MD 1024, empty float 0
    };
    for (bool consoleConnected : {true, false}) {
        SCOPED_TRACE(consoleConnected ? "console connected" : "console disconnected");
        fake.ClearRequests();
        if (consoleConnected) Connect();
        std::size_t n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.md);
            const int accepted = fake.AcceptedConnections();
            WriteMd(c.md, "99", c.floatText);
            const fake::Request request = RequestNo(++n);
            EXPECT_EQ(ToQ(request.bytes),
                      Hex("00 01 00 00 00 15 01 10 1F 40 00 07 0E 0A 27") + Hex(c.afterMd));
            EXPECT_EQ(request.connection, accepted + 1);
            EXPECT_TRUE(ButtonsReady());
        }
        EXPECT_EQ(Float().text(), "0");  // the empty field was set to "0"
        // The console's counting is untouched: its first request carries id 1.
        if (consoleConnected) {
            EXPECT_EQ(IdOfNextRequest(), 1);
            w->Toolbar1_ButtonClick(w->ToolbarButton("ConnectDisconnect"));
        }
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PanelMachineData, WriteMdUpTo1023IsACommandFrameOnTheConsolesSocket) {
    struct Case {
        const char* md;
        const char* longText;
        const char* floatText;
        const char* afterId;
    };
    const Case cases[] = {
        {"1023", "-1", "2.5",
         "00 00 00 15 02 10 1F 40 00 07 0E 0A 27 00 00 03 FF FF FF FF FF 00 00 00 02"},
        {"", "", "", "00 00 00 15 02 10 1F 40 00 07 0E 0A 27 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"1022.5", "7", "3.5",
         "00 00 00 15 02 10 1F 40 00 07 0E 0A 27 00 00 03 FE 00 00 00 07 00 00 00 04"},
    };
    Connect();
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.md);
        const uint16_t id = NextId();
        WriteMd(c.md, c.longText, c.floatText);
        const fake::Request request = RequestNo(++n);
        EXPECT_EQ(ToQ(request.bytes), Id(id) + Hex(c.afterId));
        EXPECT_EQ(request.connection, 1);
        EXPECT_TRUE(ReplyLogged(id));
        EXPECT_TRUE(ButtonsReady());
    }
    // Empty fields were set to "0".
    WriteMd("", "", "");
    EXPECT_EQ(Md().text(), "0");
    EXPECT_EQ(Long().text(), "0");
    EXPECT_EQ(Float().text(), "0");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(fake.AcceptedConnections(), 1);
}

TEST_F(PanelMachineData, AFieldThatIsNoNumberCallsNoLibraryFunction) {
    const std::function<void()> sends[] = {
        [this] { ReadMd("abc"); },
        [this] { ReadMd("5x"); },
        [this] { WriteMd("abc", "1", "1"); },
        [this] { WriteMd("2000", "1", "abc"); },
        [this] { WriteMd("99999999999", "1", "1"); },
    };
    for (const auto& send : sends) {
        messages.shown.clear();
        send();
        EXPECT_EQ(messages.texts(), QStringList{"A wrong parameter has been entered!"});
        EXPECT_TRUE(ButtonsReady());
    }
    ExpectRequestCount(0);
    EXPECT_EQ(fake.AcceptedConnections(), 0);
}

TEST_F(PanelMachineData, TheLibraryConnectsToTheAddressInTheConnectDialog) {
    fake.SetHolding32(3010, 11);
    // The dialog not loaded: reading its address loads it, unseen, with the
    // saved address.
    Forms::Unload<ConnectForm>();
    Globals().ServerIP = "127.0.0.1";
    ASSERT_FALSE(Forms::IsLoaded<ConnectForm>());
    ReadMd("5");
    EXPECT_EQ(LongData(), "11");
    ASSERT_TRUE(Forms::IsLoaded<ConnectForm>());
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(Dialog().ServeripText->text(), "127.0.0.1");

    // The dialog loaded: its box counts, not the saved address (nothing
    // listens on 127.0.0.2).
    Globals().ServerIP = "127.0.0.2";
    fake.SetHolding32(3010, 12);
    ReadMd("5");
    EXPECT_EQ(LongData(), "12");
    EXPECT_EQ(fake.Requests().size(), 2u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PanelMachineData, TheLibraryCallsDeliverNoEventsWhileTheyRun) {
    struct Case {
        const char* what;
        std::function<void()> send;
    };
    const Case cases[] = {
        {"panel READ_MD", [this] { ReadMd("5"); }},
        {"panel WRITE_MD", [this] { WriteMd("1500", "1", "1.5"); }},
        {"row READ_MD",
         [this] {
             SetRow(1, {"READ_MD", "1", "5"});
             EXPECT_EQ(DispatchTableRowCommand(w->Roads(), 1).dispatch, RowDispatch::Sent);
         }},
        {"row WRITE_MD",
         [this] {
             SetRow(1, {"WRITE_MD", "1", "1500", "0", "1.5"});
             EXPECT_EQ(DispatchTableRowCommand(w->Roads(), 1).dispatch, RowDispatch::Sent);
         }},
    };
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool delivered = false;
        QTimer::singleShot(0, w.get(), [&delivered] { delivered = true; });
        c.send();
        // The exchange is over (the library waited for the reply) and the
        // queued event is still waiting.
        EXPECT_EQ(fake.Requests().size(), ++n);
        EXPECT_FALSE(delivered);
        QCoreApplication::processEvents();
        EXPECT_TRUE(delivered);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PanelMachineData, AnUnreachableDeviceShowsZeroInBothBoxesWithoutAMessage) {
    UsePort(fake::ClosedPort());
    MdIntegerValue = 5;
    MdFloatValue = 5;
    for (const char* md : {"5", "1500"}) {
        SCOPED_TRACE(md);
        ReadMd(md);
        EXPECT_EQ(LongData(), "0");
        EXPECT_EQ(FloatData(), "0");
        EXPECT_TRUE(ButtonsReady());
        EXPECT_EQ(Globals().DeviceSocket, -1);
    }
    WriteMd("1500", "1", "1.5");
    EXPECT_TRUE(ButtonsReady());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(fake.AcceptedConnections(), 0);
    // The console runs on: the panel sends again once the device answers.
    UsePort(fake.port());
    fake.SetHolding32(3010, 3);
    ReadMd("5");
    EXPECT_EQ(LongData(), "3");
}

}  // namespace
