// The send module in the main window against the fake controller: the
// panel's Send on each of its roads (command frames of the real panels, the
// value reads, the interrupt-state read, the machine-data seam), the gates
// that send nothing, a batch run's variable read, and the frames of the
// network-settings window.
#include "sending/command_dispatch.h"

#include <QLineEdit>
#include <QPushButton>

#include "aux_windows/nx_k4720b_set_form.h"
#include "dispatch_fixture.h"
#include "platform/visibility.h"

using namespace dispatch_test;

namespace {

class SendRoads : public PanelSendTest {
  protected:
    // The panel's Send button.
    void Send() { w->Send_Button_Click(); }

    // Nothing reaches the controller for a while.
    void ExpectNothingSent() {
        PumpFor(50);
        EXPECT_TRUE(fake.Requests().empty());
    }
    // Waits until the reply to the request with transaction id has been
    // handled: it shows in a reply log.
    void AwaitReplyHandled(uint16_t id) {
        ASSERT_TRUE(PumpUntil([&] {
            return LogRowOf(*w->FC3_ResponseFlexGrid, id) > 0 ||
                   LogRowOf(*w->FC16_ResponseFlexGrid, id) > 0;
        }));
    }

    NX_K4720B_SetForm& SetForm() { return Forms::Get<NX_K4720B_SetForm>(); }
    void SetBoxes(std::array<QLineEdit*, 4> boxes, std::array<const char*, 4> texts) {
        for (std::size_t i = 0; i < 4; ++i) boxes[i]->setText(texts[i]);
    }
    std::array<QLineEdit*, 4> FilterFrom() {
        NX_K4720B_SetForm& f = SetForm();
        return {f.txt_FrmIP1, f.txt_FrmIP2, f.txt_FrmIP3, f.txt_FrmIP4};
    }
    std::array<QLineEdit*, 4> FilterTo() {
        NX_K4720B_SetForm& f = SetForm();
        return {f.txt_ToIP1, f.txt_ToIP2, f.txt_ToIP3, f.txt_ToIP4};
    }
    std::array<QLineEdit*, 4> Address() {
        NX_K4720B_SetForm& f = SetForm();
        return {f.txtSetIP1, f.txtSetIP2, f.txtSetIP3, f.txtSetIP4};
    }
    std::array<QLineEdit*, 4> Mask() {
        NX_K4720B_SetForm& f = SetForm();
        return {f.txtSetMask1, f.txtSetMask2, f.txtSetMask3, f.txtSetMask4};
    }
    std::array<QLineEdit*, 4> Gateway() {
        NX_K4720B_SetForm& f = SetForm();
        return {f.txtSetGate1, f.txtSetGate2, f.txtSetGate3, f.txtSetGate4};
    }
    void SetNetworkBoxes() {
        SetBoxes(Address(), {"192", "168", "0", "17"});
        SetBoxes(Mask(), {"255", "255", "255", "0"});
        SetBoxes(Gateway(), {"192", "168", "0.4", " 1 "});
    }
};

// ---- Send: command frames -------------------------------------------------------------

TEST_F(SendRoads, SetVOnCardOneSendsItsCommandFrameWithTheCurrentTransactionId) {
    Connect();
    ShowPanel("SET_V");
    w->Panel->CardNo_ComboBox->setText("1");
    Fill({"X", "2000"});
    Send();
    EXPECT_EQ(Request(1), Hex("00 01 00 00 00 0F 01 10 1F 40 00 04 08 0A 48 00 01 00 00 07 D0"));
    EXPECT_EQ(fake.Requests().size(), 1u);
    EXPECT_TRUE(messages.shown.empty());
    // The reply was handled inside the send.
    EXPECT_EQ(w->FC16_ResponseFlexGrid->textMatrix(1, 1), "00  01");
}

// The controller closing the connection while the panel's Send awaits its
// reply ends the wait at once (a time-out question would come after 500 ms):
// the operator is told the console is not connected, and the Send button is
// ready again for when it is.
TEST_F(SendRoads, AConnectionLostDuringTheSendsWaitSaysNotConnected) {
    Connect();
    ShowPanel("SET_V");
    w->MBResponseTimeout = 500;
    fake.Push(fake::Behaviour::Close());
    Send();
    EXPECT_EQ(messages.texts(), QStringList{"Not connected to the NX-K4720B!"});
    EXPECT_EQ(messages.shown[0].title, "No Connection");
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(LastId(), 1);
    // The exchange was closed on the zeros of the missing reply.
    EXPECT_EQ(w->FC16_ResponseFlexGrid->textMatrix(1, 1), "00  00");
    EXPECT_EQ(w->Winsock1State(), 0);
    EXPECT_EQ(Panel(2), " Remote Disconnected");
    EXPECT_TRUE(ButtonsReady());
    EXPECT_FALSE(w->SendBtnflg);
}

TEST_F(SendRoads, EachPanelSendsItsVisibleCombosInVisitingOrderWithTheirWidths) {
    struct Case {
        const char* key;
        QStringList combos;  // the panel's visible parameter combos, in sending order
        QStringList texts;
        const char* afterId;  // the frame from byte 2 on
    };
    const Case cases[] = {
        {"RESET_CARD", {}, {}, "00 00 00 09 01 10 1F 40 00 01 02 0A 0A"},
        {"ARC_CW",
         {"cbo_1_Write_Frame2", "cbo_2_Write_Frame2", "cbo_3_Write_Frame3", "cbo_4_Write_Frame3"},
         {"1", "-2", "300", "-1"},
         "00 00 00 19 01 10 1F 40 00 09 12 0A 65 00 00 00 01 FF FF FF FE 00 00 01 2C FF FF FF FF"},
        {"SET_HLMT",
         {"cbo_1_Read", "cbo_2_Read_Frame1", "cbo_3_Read_Frame1"},
         {"Z", "5", "-1"},
         "00 00 00 0F 01 10 1F 40 00 04 08 0A 0E 00 04 00 05 FF FF"},
        // An interrupt routine is opened with the code of MP_CREATE.
        {"ISR_CREATE", {"cbo_1_Read"}, {"ISR3"}, "00 00 00 0B 01 10 1F 40 00 02 04 0A C9 00 03"},
    };
    Connect();
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ShowPanel(c.key);
        EXPECT_EQ(VisibleComboNames(), c.combos);
        Fill(c.texts);
        const uint16_t id = NextId();
        Send();
        EXPECT_EQ(Request(++n), Id(id) + Hex(c.afterId));
    }
    EXPECT_TRUE(messages.shown.empty());
}

// A parameter text the console refuses: its message, then nothing on the
// wire, no log row, no id taken, and Send ready again, on every road that
// encodes texts.
TEST_F(SendRoads, ARefusedParameterIsNeverSent) {
    struct Case {
        const char* key;
        QStringList texts;  // the visible combos, in sending order
        QStringList shown;
    };
    const Case cases[] = {
        {"SET_V", {"X", "99999999999"}, {"A wrong parameter has been entered!"}},
        {"SET_V",
         {"#", "="},
         {"A wrong parameter has been entered!", "Wrong conditional operator (==)"}},
        {"MP_IF", {"VAR1", "<>", "5"}, {"Wrong conditional operator (<)"}},
        {"GET_CV", {"-x"}, {"A Number should follow the Minus Sign!"}},
        {"WRITE_MD", {"5", "#", "1"}, {"A wrong parameter has been entered!"}},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ShowPanel(c.key);
        Fill(c.texts);
        w->cmbCardNo->setText("1");
        messages.shown.clear();
        Send();
        EXPECT_EQ(messages.texts(), c.shown);
        for (const MessageRequest& m : messages.shown) {
            EXPECT_EQ(m.title, "");
            EXPECT_EQ(m.buttons, MsgButtons::Ok);
            EXPECT_EQ(m.icon, MsgIcon::None);
        }
        ExpectNothingSent();
        EXPECT_EQ(w->FC16_RequestFlexGrid->textMatrix(1, 1), "");
        EXPECT_EQ(w->FC3_RequestFlexGrid->textMatrix(1, 1), "");
        // Send is ready again: the flag, and the button that follows it.
        EXPECT_TRUE(ButtonsReady());
        w->Send_Button_MouseMove();
        EXPECT_TRUE(w->Panel->Send_Button->isEnabled());
    }
    // Corrected, the same panel goes out, with the first id.
    ShowPanel("SET_V");
    Fill({"X", "2000"});
    Send();
    EXPECT_EQ(Request(1), Hex("00 01 00 00 00 0F 01 10 1F 40 00 04 08 0A 48 00 01 00 00 07 D0"));
}

// None of them leaves a request open, so no reply will release the
// buttons: the Send leaves them ready, and the send is not the panel's.
TEST_F(SendRoads, SendGatesThatSendNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QStringList shown;
    };
    const Case cases[] = {
        {"card combo hidden", [this] { w->TreeString = "SET_V"; }, {}},
        {"name in lower case",
         [this] {
             ShowPanel("READ_VAR");
             w->TreeString = "read_var";
         },
         {"Wrong Command"}},
        {"empty name", [this] { w->TreeString = ""; }, {"Wrong Command"}},
        {"folder key", [this] { w->TreeString = "D1"; }, {"Wrong Command"}},
        {"card 256",
         [this] {
             ShowPanel("SET_V");
             Fill({"X", "2000"});
             w->Panel->CardNo_ComboBox->setText("256");
         },
         {"Wrong Card Number!"}},
        {"card -1 of a read",
         [this] {
             ShowPanel("GET_CV");
             w->cmbCardNo->setText("-1");
         },
         {"Wrong Card Number!"}},
        {"READ_VAR of VAR1000",
         [this] {
             ShowPanel("READ_VAR");
             w->Panel->cbo_Read[1]->setText("VAR1000");
         },
         {"A wrong parameter has been entered!"}},
        {"READ_VAR of VARx",
         [this] {
             ShowPanel("READ_VAR");
             w->Panel->cbo_Read[1]->setText("VARx");
         },
         {"A wrong parameter has been entered!"}},
        {"READ_bVAR of VAR5",
         [this] {
             ShowPanel("READ_bVAR");
             w->Panel->cbo_Read[1]->setText("VAR5");
         },
         {"A wrong parameter has been entered!"}},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->ResetParameterPanel();
        w->cmbCardNo->setText("1");
        messages.shown.clear();
        c.arrange();
        Send();
        EXPECT_EQ(messages.texts(), c.shown);
        for (const MessageRequest& m : messages.shown) {
            EXPECT_EQ(m.title, "");
            EXPECT_EQ(m.buttons, MsgButtons::Ok);
            EXPECT_EQ(m.icon, MsgIcon::None);
        }
        EXPECT_TRUE(ButtonsReady());
        EXPECT_FALSE(w->SendBtnflg);
        ExpectNothingSent();
    }
}

TEST_F(SendRoads, MachineDataReadiesTheSendButtonOnBothRoads) {
    Connect();
    // READ_MD through the library's own connection, WRITE_MD of MD 0 as a
    // command frame on the console's socket.
    for (const char* key : {"READ_MD", "WRITE_MD"}) {
        SCOPED_TRACE(key);
        ShowPanel(key);
        Send();
        EXPECT_TRUE(ButtonsReady());
    }
    ASSERT_TRUE(PumpUntil([&] { return fake.Requests().size() >= 2; }));
    EXPECT_EQ(fake.Requests()[0].connection, 2);
    EXPECT_EQ(fake.Requests()[1].connection, 1);
    EXPECT_TRUE(messages.shown.empty());
}

// ---- Send: reads --------------------------------------------------------------------------

TEST_F(SendRoads, ValueReadsTakeTheUnitFromThePositionFrameAndSetBSendFC3) {
    struct Case {
        const char* key;
        const char* parameter;
        const char* afterId;
        uint8_t bSendFC3;
    };
    const Case cases[] = {
        {"GET_CV", "Z", "00 00 00 06 01 03 00 6E 00 02", 0x6E},
        {"GET_CA", "U", "00 00 00 06 01 03 00 78 00 02", 0x78},
        {"GET_CV", "XY", "00 00 00 06 01 03 00 00 00 02", 0},  // several axes: register 0
        {"READ_bVAR", "bVAR5", "00 00 00 06 01 03 00 85 00 01", 0},
        {"READ_VAR", "VAR0", "00 00 00 06 01 03 01 2C 00 02", 0},
        {"READ_VAR", "VAR511", "00 00 00 06 01 03 05 2A 00 02", 0},
    };
    Connect();
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.parameter);
        ShowPanel(c.key);
        w->Panel->cbo_Read[1]->setText(c.parameter);
        w->Panel->CardNo_ComboBox->setText("2");  // not the unit of a read
        w->cmbCardNo->setText("1");
        w->bSendFC3 = 0x55;
        w->CurrentValuesButton->setEnabled(false);
        const uint16_t id = NextId();
        Send();
        // Before the reply is handled: the read itself readies the button.
        EXPECT_TRUE(w->CurrentValuesButton->isEnabled());  // polling is off
        EXPECT_EQ(w->bSendFC3, c.bSendFC3);
        EXPECT_EQ(Request(++n), Id(id) + Hex(c.afterId));
        AwaitReplyHandled(id);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SendRoads, InterruptStateReadsTheInputRegisterOfItsBitValue) {
    struct Case {
        const char* bit;
        const char* afterId;
        const char* switchCaption;
        bool currentValuesEnabled;
    };
    const Case cases[] = {
        {"16", "00 00 00 06 01 04 00 40 00 01", "Enable", true},
        {"12", "00 00 00 06 01 04 00 00 00 01", "Enable", true},
        {"128", "00 00 00 06 01 04 00 43 00 01", "Disable", false},
        {"abc", "00 00 00 06 01 04 00 00 00 01", "Enable", true},
    };
    Connect();
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        ShowPanel("GET_RINT_STATE");
        // As a Backspace leaves it: the text is not completed from the list
        // ("12" would become "128").
        w->intBackSpace = true;
        w->Panel->cbo_Read[1]->setText(c.bit);
        w->intBackSpace = false;
        w->cmbCardNo->setText("1");
        w->TimerSwitchButton->setText(c.switchCaption);
        w->CurrentValuesButton->setEnabled(false);
        const uint16_t id = NextId();
        w->StatusPanel(6)->setText("");
        Send();
        EXPECT_EQ(Request(++n), Id(id) + Hex(c.afterId));
        // FC4_Send waited for the reply: the response time is shown.
        EXPECT_TRUE(Panel(6).startsWith("Response Time:  ")) << Panel(6).toStdString();
        EXPECT_EQ(w->CurrentValuesButton->isEnabled(), c.currentValuesEnabled);
    }
    w->TimerSwitchButton->setText("Enable");
}

TEST_F(SendRoads, ReadsWhileDisconnectedBuildNothingAndLeaveEverything) {
    w->bSendFC3 = 0x55;
    w->CurrentValuesButton->setEnabled(false);
    ShowPanel("READ_VAR");
    w->Panel->cbo_Read[1]->setText("VARx");  // would be refused with a message
    Send();
    // Only the Send button's answer, no message of the read itself.
    EXPECT_EQ(messages.texts(), QStringList{"Not connected to the NX-K4720B!"});
    messages.shown.clear();
    EXPECT_EQ(SendReadRequest(w->Roads(), u"GET_CV"), SendResult::NotConnected);
    EXPECT_EQ(SendInputReadRequest(w->Roads(), 62).result, SendResult::NotConnected);
    EXPECT_EQ(w->bSendFC3, 0x55);
    EXPECT_FALSE(w->CurrentValuesButton->isEnabled());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(fake.AcceptedConnections(), 0);
}

TEST_F(SendRoads, ASendOnTheSocketWhileDisconnectedSaysSoAndLeavesTheButtonReady) {
    struct Case {
        const char* key;
        std::function<void()> fill;
    };
    const Case cases[] = {
        {"SET_V",
         [this] {
             Fill({"X", "2000"});
         }},
        {"GET_CV", [] {}},
        {"GET_RINT_STATE", [this] { w->Panel->cbo_Read[1]->setText("4"); }},
        // Machine data up to MD1023 is a command frame on the socket.
        {"WRITE_MD", [this] { w->Panel->cbo_Write[1]->setText("5"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ShowPanel(c.key);
        c.fill();
        messages.shown.clear();
        w->SendBtnflg = false;
        Send();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Not connected to the NX-K4720B!");
        EXPECT_EQ(messages.shown[0].title, "No Connection");
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
        // Nothing went out, so no reply is awaited and none is the panel's.
        EXPECT_TRUE(ButtonsReady());
        EXPECT_FALSE(w->SendBtnflg);
    }
    // A Send that is refused for its panel stays as it was: no second box.
    ShowPanel("SET_V");
    Fill({"X", "2000"});
    w->Panel->CardNo_ComboBox->setText("256");
    messages.shown.clear();
    Send();
    EXPECT_EQ(messages.texts(), QStringList{"Wrong Card Number!"});
    PumpFor(20);
    EXPECT_EQ(fake.AcceptedConnections(), 0);
}

TEST_F(SendRoads, ABatchRunsVariableReadTakesCommandAndVariableFromTheActiveRow) {
    Connect();
    ShowPanel("GET_CV");  // the panel shows another command
    w->Panel->cbo_Read[1]->setText("X");
    w->cmbCardNo->setText("2");
    FlexGrid& grid = *w->Table->MSFlexGrid1;
    if (grid.cols() < 4) grid.setCols(4);  // the row's first parameter column
    const QStringList row = {"", "READ_VAR", "1", "VAR7"};
    for (int col = 1; col < row.size(); ++col) grid.setTextMatrix(2, col, row[col]);
    w->RowPosition = 2;
    w->RunBatchInProc = true;
    EXPECT_EQ(SendReadRequest(w->Roads(), u"READ_VAR"), SendResult::Sent);
    EXPECT_EQ(Request(1), Hex("00 01 00 00 00 06 02 03 01 3A 00 02"));
    // A batch run waits for the reply: it has been handled.
    EXPECT_EQ(w->FC3_ResponseFlexGrid->textMatrix(1, 1), "00  01");
    w->RunBatchInProc = false;
}

// ---- Network-settings window ---------------------------------------------------------

TEST_F(SendRoads, IpFilterLockSendsTheFilterBoxesAndItsReplySetsTheStatus) {
    Connect();
    SetBoxes(FilterFrom(), {"10", "1", "2", "3"});
    SetBoxes(FilterTo(), {"10", "1", "2", "200"});
    SetForm().lblStatus->setText("?");
    EXPECT_EQ(SendWriteRequest(w->Roads(), u"IP_Filter_Lock"), SendResult::Sent);
    EXPECT_EQ(Request(1), Hex("00 01 00 00 00 0F 01 10 00 14 00 04 08 0A 01 02 03 0A 01 02 C8"));
    // The reply found the start register recorded before the send.
    EXPECT_EQ(SetForm().lblStatus->text(), "Lock");
    // Nothing is left announced: the next write of the same registers is an
    // ordinary one.
    SetForm().lblStatus->setText("?");
    w->FC16_Send(Fc16Request(0, 1, 20, {0x0A01, 0x0203, 0x0A01, 0x02C8}));
    EXPECT_EQ(SetForm().lblStatus->text(), "?");
}

TEST_F(SendRoads, SettingsFramesByteForByte) {
    struct Case {
        const char* name;
        bool write;
        std::function<void()> arrange;
        const char* afterId;
    };
    const Case cases[] = {
        {"IP_Filter_Lock", true,
         [this] {
             SetBoxes(FilterFrom(), {"7ab", "", "2.5", " 3"});
             SetBoxes(FilterTo(), {"255", "x", "0", "3.5"});
         },
         "00 00 00 0F 01 10 00 14 00 04 08 07 00 02 03 FF 00 00 04"},
        {"IP_Filter_UnLock", true, [] {}, "00 00 00 09 01 10 00 18 00 01 02 00 01"},
        {"GetConnectSetting", true, [this] { SetNetworkBoxes(); },
         "00 00 00 13 01 10 00 19 00 06 0C C0 A8 00 11 FF FF FF 00 C0 A8 00 01"},
        {"GetConnectSetting", false, [] {}, "00 00 00 06 01 03 00 19 00 06"},
        {"IP_Filter_State", false, [] {}, "00 00 00 06 01 03 00 14 00 04"},
    };
    Connect();
    std::size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.write ? " write" : " read"));
        c.arrange();
        const uint16_t id = NextId();
        EXPECT_EQ(c.write ? SendWriteRequest(w->Roads(), QString(c.name))
                          : SendReadRequest(w->Roads(), QString(c.name)),
                  SendResult::Sent);
        EXPECT_EQ(Request(++n), Id(id) + Hex(c.afterId));
        AwaitReplyHandled(id);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// A refused write leaves the settings frame announced to the sender as it
// was: the next frame sent, an unlock write, takes it (its reply sets the
// status).
TEST_F(SendRoads, ABoxThatCannotBeItsByteRefusesTheWholeWrite) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"network 256", [this] { Mask()[0]->setText("256"); }},
        {"network empty", [this] { Gateway()[3]->setText(""); }},
        {"network 7ab", [this] { Address()[1]->setText("7ab"); }},
        {"network -1", [this] { Address()[0]->setText("-1"); }},
        {"filter 256", [this] { FilterTo()[2]->setText("256"); }},
    };
    Connect();
    w->Roads().sender.ExpectSettingsReply(24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetNetworkBoxes();
        SetBoxes(FilterFrom(), {"10", "1", "2", "3"});
        SetBoxes(FilterTo(), {"10", "1", "2", "200"});
        c.spoil();
        const QString name =
            QString(c.name).startsWith("filter") ? "IP_Filter_Lock" : "GetConnectSetting";
        EXPECT_EQ(SendWriteRequest(w->Roads(), name), SendResult::Refused);
    }
    ExpectNothingSent();
    SetForm().lblStatus->setText("?");
    w->FC16_Send(Fc16Request(0, 1, 24, {1}));
    EXPECT_EQ(SetForm().lblStatus->text(), "Unlock");
    EXPECT_TRUE(messages.shown.empty());
}

// The read announces nothing while disconnected: the settings frame
// announced before is still the one the next frame takes, once connected (a
// network-settings read's reply fills the address boxes).
TEST_F(SendRoads, IpFilterStateWhileDisconnectedSendsNothingAndKeepsTheStartAddress) {
    w->Roads().sender.ExpectSettingsReply(25);
    EXPECT_EQ(SendReadRequest(w->Roads(), u"IP_Filter_State"), SendResult::NotConnected);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(fake.AcceptedConnections(), 0);

    Connect();
    const uint16_t network[] = {0x0A00, 0x0007, 0xFFFF, 0xFF00, 0x0A00, 0x0001};
    for (int i = 0; i < 6; ++i) fake.SetHolding(static_cast<uint16_t>(25 + i), network[i]);
    ASSERT_NE(AwaitRead([&] { w->FC3_Send(ReadRequest(0, 1, 3, 25, 6)); }), 0);
    EXPECT_EQ(Address()[0]->text(), "10");
    EXPECT_EQ(Address()[3]->text(), "7");
}

TEST_F(SendRoads, LockWhileDisconnectedLeavesNoSettingsReplyPendingAfterAConnect) {
    SetBoxes(FilterFrom(), {"10", "1", "2", "3"});
    SetBoxes(FilterTo(), {"10", "1", "2", "200"});
    SetForm().lblStatus->setText("Unlock");
    EXPECT_EQ(SendWriteRequest(w->Roads(), u"IP_Filter_Lock"), SendResult::NotConnected);

    Connect();
    PumpFor(20);
    EXPECT_EQ(fake.Requests().size(), 0u);
    // A read of eight bytes: had the lock been recorded, its reply would be
    // taken for the filter state.
    for (uint16_t r = 90; r < 94; ++r) fake.SetHolding(r, 9);
    ASSERT_NE(AwaitRead([&] { w->FC3_Send(ReadRequest(0, 1, 3, 90, 4)); }), 0);
    EXPECT_EQ(SetForm().lblStatus->text(), "Unlock");
    EXPECT_EQ(SetForm().txt_FrmIP1->text(), "10");
    EXPECT_EQ(SetForm().txt_ToIP4->text(), "200");
}

}  // namespace
