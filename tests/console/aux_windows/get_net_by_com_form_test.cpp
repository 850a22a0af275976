// "Network Setting By COM Port": "Get" and "Set" on a pseudo-terminal as
// COM3, the replies they read, their messages, and the one user of the
// serial port.
#include "aux_windows/get_net_by_com_form.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "aux_windows/help_for_get_net_by_com_form.h"
#include "aux_windows/update_firmware_form.h"
#include "fake_controller.h"
#include "main_window/connect_form.h"
#include "platform/visibility.h"
#include "serial_fixture.h"

namespace {

using serial_test::SerialFixture;

const std::string kGetCommand = "ip\rmask\rgateway\r";
const std::string kSetCommand = "ip 192.168.0.16\rmask 255.255.255.0\rgateway 192.168.0.254\r";
const std::string kFullReply = "ip=192.168.0.16\r\nmask=255.255.255.0\r\ngateway=192.168.0.254\r\n";

class GetNetByCom : public SerialFixture {
  protected:
    void SetUp() override {
        SerialFixture::SetUp();
        form = &Forms::Show<GetNetByComForm>();
        // Index 2 is the third list item, COM3, since the list runs from COM1 at index 0 to COM15
        // at index 14.
        form->Combo1->setListIndex(2);  // "COM3"
    }

    // Reads the twelve octet boxes row by row (IP, then Mask, then Gateway), so the result lines
    // up item for item with kDefaults and kZeros.
    QStringList Boxes() const {
        QStringList texts;
        for (const auto* row : {&form->txtIP, &form->txtMask, &form->txtGateway})
            for (QLineEdit* box : *row) texts << box->text();
        return texts;
    }

    // Fills the boxes in the same order as Boxes(); texts is indexed without a bounds check, so it
    // must hold at least one item per box.
    void SetBoxes(const QStringList& texts) {
        int i = 0;
        for (const auto* row : {&form->txtIP, &form->txtMask, &form->txtGateway})
            for (QLineEdit* box : *row) box->setText(texts[i++]);
    }

    // The port is closed again and nothing more was written.
    void ExpectPortReleased() {
        // No descriptor of the pseudo-terminal's slave side is still open apart from the test's
        // own, so the dialog has closed its handle.
        EXPECT_EQ(pty.OtherSlaveDescriptors(), 0);
        EXPECT_FALSE(window->MSComm1->PortOpen());
        EXPECT_FALSE(window->MSComm1->Claimed());
        EXPECT_FALSE(form->PortOpenFlag);
        // Asks for one more byte; an empty result means nothing followed the command already read.
        EXPECT_EQ(pty.Receive(1, 50), std::vector<uint8_t>{});
    }

    // Set again whenever a test unloads the dialog and shows a new instance.
    GetNetByComForm* form = nullptr;
};

// What "Default" fills in and what kFullReply parses to; joined with dots, the rows give the
// addresses in kSetCommand.
const QStringList kDefaults = {"192", "168", "0",   "16",  "255", "255",
                               "255", "0",   "192", "168", "0",   "254"};
// Twelve "0" texts, which "Get" leaves in the boxes when no setting was found.
const QStringList kZeros(12, QStringLiteral("0"));

}  // namespace

TEST_F(GetNetByCom, DesignAndLoad) {
    // SetUp has already moved the list to COM3, so a fresh instance is needed to see the initial
    // index 0 and the empty boxes.
    Forms::Unload(*form);
    form = &Forms::Show<GetNetByComForm>();  // a new instance
    EXPECT_EQ(form->windowTitle(), "Network Setting By COM Port");
    EXPECT_EQ(form->Combo1->count(), 15);
    EXPECT_EQ(form->Combo1->itemText(0), "COM1");
    EXPECT_EQ(form->Combo1->itemText(14), "COM15");
    EXPECT_EQ(form->Combo1->listIndex(), 0);
    EXPECT_EQ(form->Combo1->text(), "COM1");
    EXPECT_EQ(Boxes(), QStringList(12, QString()));
    EXPECT_EQ(form->txtMask[3]->maxLength(), 3);
    EXPECT_EQ(form->fraNetwork->title(), "Network Setting of NX-K4720B");
    // The open and close buttons exist but stay hidden; the last test calls the open handler
    // directly.
    EXPECT_FALSE(OwnVisible(form->cmdOpenCom));
    EXPECT_FALSE(OwnVisible(form->cmdCloseCom));
    EXPECT_FALSE(form->cmdCloseCom->isEnabled());
    EXPECT_FALSE(form->PortOpenFlag);
    const QStringList captions = {form->cmdGetSetting->text(), form->cmdSetConnection->text(),
                                  form->cmdDefault->text(), form->cmdHelp->text(),
                                  form->cmdExit->text()};
    EXPECT_EQ(captions, QStringList({"Get", "Set", "Default", "Help", "Exit"}));
    const QStringList steps = {
        "Step 1: Turn off NX-K4720B.",
        "Step 2: Connect PC and NX-K4720B by RZ-7352 (Tx, Rx, GND).",
        "Step 3: Adjust the DIP switch of NX-K4720B to 'Init' position.\r\n"
        "                Turn on NX-K4720B.",
        "Step 4: Click 'Get' button to show the current setting.",
        "Step 5: Fill out IP, Mask and Gateway, then click 'Set' button",
        "Step 6: Trun off NX-K4720B and adjust DIP switch to 'Run' position.",
        "Step 7: Turn on NX-K4720B again.",
    };
    for (int i = 0; i < 7; ++i) EXPECT_EQ(form->lblNote[i]->text(), steps[i]);

    form->cmdDefault->click();
    EXPECT_EQ(Boxes(), kDefaults);

    // Address boxes take digits and Backspace; the others any key.
    form->txtIP[2]->clear();
    // The letter and the dot are dropped, so "1a.2" becomes "12".
    QTest::keyClicks(form->txtIP[2], "1a.2");
    EXPECT_EQ(form->txtIP[2]->text(), "12");
    QTest::keyClick(form->txtIP[2], Qt::Key_Backspace);
    EXPECT_EQ(form->txtIP[2]->text(), "1");
    form->txtGateway[0]->clear();
    // A gateway box keeps the letter, unlike the IP box above.
    QTest::keyClicks(form->txtGateway[0], "2a");
    EXPECT_EQ(form->txtGateway[0]->text(), "2a");
}

TEST_F(GetNetByCom, GetWritesTheReadCommandAndShowsTheReply) {
    struct Case {
        const char* what;
        std::string reply;
        QStringList boxes;
    };
    // Fields missing from the reply become 0. A quad with fewer than four parts repeats its last
    // part: "10.7" gives 10, 7, 7, 7. An empty part ("1..2") turns that whole field to zeros while
    // the other fields still parse.
    const Case cases[] = {
        {"three settings", kFullReply, kDefaults},
        {"two fields: gateway 0.0.0.0",
         "ip=10.0.0.5\r\nmask=255.0.0.0\r\n",
         {"10", "0", "0", "5", "255", "0", "0", "0", "0", "0", "0", "0"}},
        {"a two-part quad",
         "ip=10.7\r\n",
         {"10", "7", "7", "7", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {"=1..2 leaves that field 0",
         "ip=1..2\r\nmask=255.255.255.0\r\ngateway=1.2.3.4\r\n",
         {"0", "0", "0", "0", "255", "255", "255", "0", "1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // sleeps gathers across iterations; it is cleared so that each case must show exactly one
        // 200 ms wait.
        sleeps.clear();
        Answer(kGetCommand.size(), c.reply);
        form->cmdGetSetting->click();
        EXPECT_EQ(written, kGetCommand);
        EXPECT_EQ(sleeps, std::vector<int>{200});
        EXPECT_EQ(form->CommandText, QString::fromStdString(kGetCommand));
        EXPECT_EQ(form->ReplyText, QString::fromStdString(c.reply));
        EXPECT_EQ(form->lblMsg->text(), "Get OK!");
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_TRUE(form->cmdGetSetting->isEnabled());
        // A successful exchange shows no message box.
        EXPECT_TRUE(messages.shown.empty());
        ExpectPortReleased();
    }
}

TEST_F(GetNetByCom, SetWritesTheBoxesAsTyped) {
    // The third gateway box is typed as "000", and it reaches the command unchanged (see the
    // expected command below).
    SetBoxes({"192", "168", "0", "16", "255", "255", "255", "0", "192", "168", "000", "254"});
    // The fixture is given nothing to read or answer; the exchange happens in onSleep below
    // instead.
    Answer(0, "");
    const std::string command = "ip 192.168.0.16\rmask 255.255.255.0\rgateway 192.168.000.254\r";
    // During the 200 ms wait the test reads the whole command and sends a reply whose values
    // differ from the boxes. This shows that "Set" needs a reply but does not copy it into the
    // boxes.
    onSleep = [&](int) {
        written = serial_test::Text(pty.Receive(command.size()));
        ASSERT_TRUE(pty.SendDelivered("ip=10.1.1.1\r\nmask=255.0.0.0\r\ngateway=10.1.1.254\r\n"));
    };
    form->cmdSetConnection->click();
    EXPECT_EQ(written, command);
    EXPECT_EQ(sleeps, std::vector<int>{200});
    EXPECT_EQ(form->lblMsg->text(), "Set OK!");
    // The reply does not change the boxes.
    EXPECT_EQ(Boxes(), QStringList({"192", "168", "0", "16", "255", "255", "255", "0", "192", "168",
                                    "000", "254"}));
    EXPECT_TRUE(form->cmdSetConnection->isEnabled());
    ExpectPortReleased();
}

TEST_F(GetNetByCom, SetWithAWrongOctetWritesNothing) {
    // Not digits, empty, above 255, mixed, and negative: each is rejected before the port is used,
    // so no sleep and no message box occur.
    const char* wrong[] = {"25x", "", "256", "1a", "-1"};
    for (const char* octet : wrong) {
        SCOPED_TRACE(octet);
        sleeps.clear();
        // The boxes are reset on every pass, so only the fourth mask box is wrong.
        SetBoxes(kDefaults);
        form->txtMask[3]->setText(QString::fromLatin1(octet));
        form->cmdSetConnection->click();
        EXPECT_EQ(form->lblMsg->text(), "Wrong Setting Values!");
        EXPECT_TRUE(sleeps.empty());
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_TRUE(form->cmdSetConnection->isEnabled());
        ExpectPortReleased();
    }
}

TEST_F(GetNetByCom, NoAnswerWhileDisconnected) {
    Answer(kGetCommand.size(), "");
    SetBoxes(kDefaults);
    QString labelAtBox;
    // Records the label at the moment the box appears; the expectations show it is cleared before
    // the box and set to "Check connection!" afterwards.
    messages.onShow = [&](const MessageRequest&) { labelAtBox = form->lblMsg->text(); };
    form->cmdGetSetting->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "NX-K4720B not found!\r\nCheck COM port and wire connection!");
    EXPECT_EQ(messages.shown[0].title, "COM Error");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(labelAtBox, "");
    EXPECT_EQ(form->lblMsg->text(), "Check connection!");
    EXPECT_EQ(Boxes(), kZeros);  // "Get" fills zeros when nothing was found
    ExpectPortReleased();

    // "Set" the same, with the boxes left as they were.
    messages.shown.clear();
    SetBoxes(kDefaults);
    // A reply that has no ip, mask or gateway field counts as no answer as well.
    Answer(kSetCommand.size(), "no fields here\r\n");
    form->cmdSetConnection->click();
    EXPECT_EQ(written, kSetCommand);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "COM Error");
    EXPECT_EQ(form->lblMsg->text(), "Check connection!");
    EXPECT_EQ(Boxes(), kDefaults);
    ExpectPortReleased();
}

TEST_F(GetNetByCom, NoAnswerWhileConnectedOverTcp) {
    fake::FakeController controller;
    controller.UseAsController();
    Forms::Get<ConnectForm>().ServeripText->setText(QStringLiteral("127.0.0.1"));
    // The connect attempt waits at most 200 ms on a tick count that advances by 5 at each reading.
    window->ConnectionTimeout = 200;
    tickStep = 5;
    window->Toolbar1_ButtonClick(window->ToolbarButton(QStringLiteral("ConnectDisconnect")));
    ASSERT_EQ(window->Winsock1State(), 7);

    for (QPushButton* button : {form->cmdGetSetting, form->cmdSetConnection}) {
        SCOPED_TRACE(button->text().toStdString());
        messages.shown.clear();
        SetBoxes(kDefaults);
        // Only one byte is taken by the fixture; the rest of the command is drained at the end of
        // the loop.
        Answer(1, "");
        button->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        // While a TCP connection is up, a missing reply gives this hint instead of the COM Error
        // box.
        EXPECT_EQ(messages.shown[0].text, "Disconnect and follow the Help!");
        EXPECT_EQ(messages.shown[0].title, "Error");
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(form->lblMsg->text(), "Follow the help!");
        pty.Receive(200, 50);  // the rest of the command
        ExpectPortReleased();
    }
}

TEST_F(GetNetByCom, AnUnopenablePortIsReportedAndNothingIsWritten) {
    ::setenv("NXK_COM3", "/nonexistent/ttyQ", 1);
    for (QPushButton* button : {form->cmdGetSetting, form->cmdSetConnection}) {
        SCOPED_TRACE(button->text().toStdString());
        messages.shown.clear();
        SetBoxes(kDefaults);
        QString labelAtBox = "unset";
        messages.onShow = [&](const MessageRequest&) { labelAtBox = form->lblMsg->text(); };
        button->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].title, "COM Error");
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_FALSE(messages.shown[0].text.isEmpty());
        // The label is empty while the box is up and shows the box's text after it closes.
        EXPECT_EQ(labelAtBox, "");
        EXPECT_EQ(form->lblMsg->text(), messages.shown[0].text);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(Boxes(), kDefaults);
        EXPECT_TRUE(sleeps.empty());
        // The claim on the shared port is dropped even when the open fails.
        EXPECT_FALSE(window->MSComm1->Claimed());
    }
}

TEST_F(GetNetByCom, ATypedPortThatIsNoListItemDoesNotOpen) {
    // A typed name that matches no list item is refused before any port is opened.
    form->Combo1->setText(QStringLiteral("COM33"));
    form->cmdGetSetting->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Invalid port number");
    EXPECT_EQ(messages.shown[0].title, "COM Error");
    EXPECT_EQ(form->lblMsg->text(), "Invalid port number");

    // A typed name of a list item is that item.
    messages.shown.clear();
    // Typing the exact text of an item selects that item.
    form->Combo1->setText(QStringLiteral("COM3"));
    Answer(kGetCommand.size(), kFullReply);
    form->cmdGetSetting->click();
    EXPECT_EQ(form->lblMsg->text(), "Get OK!");
}

TEST_F(GetNetByCom, AnEndlessSenderEndsAfterTwoSecondsAndHoldsThePortMeanwhile) {
    // The firmware form is set to the same port, so its download competes with the running "Get".
    UpdateFirmwareForm& firmware = Forms::Show<UpdateFirmwareForm>();
    firmware.cboComPort->setListIndex(2);
    SetBoxes(kDefaults);
    Answer(kGetCommand.size(), kFullReply);
    // Every reading of the tick count is 300 ms on, and the controller has
    // sent more by then.
    uint32_t start = 0;
    // At each reading of the tick count the controller sends another full reply, so the reply
    // never ends by itself.
    onTick = [&] {
        if (start == 0) start = now;
        ASSERT_TRUE(pty.SendDelivered(kFullReply));
    };
    tickStep = 300;
    // Clicks while the reply is being collected.
    bool clicked = false;
    // Runs from the event loop while "Get" is still collecting. Set, Exit, close and the firmware
    // download must all be ignored, and none may show a box or a state text.
    QTimer::singleShot(0, form, [&] {
        clicked = true;
        form->cmdSetConnection->click();
        form->cmdExit->click();
        form->close();
        firmware.cmdDownload->click();
        EXPECT_EQ(messages.shown.size(), 0u);
        EXPECT_EQ(firmware.lblStateText->text(), "");
    });

    form->cmdGetSetting->click();
    onTick = nullptr;
    EXPECT_TRUE(clicked);
    // Collected for 2 s of the tick count, then dropped: nothing found.
    EXPECT_GE(now - start, 2000u);
    // The upper bound allows up to three tick steps of 300 ms past the 2 s limit.
    EXPECT_LT(now - start, 2000u + 3 * 300u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "COM Error");
    EXPECT_EQ(form->lblMsg->text(), "Check connection!");
    EXPECT_EQ(Boxes(), kZeros);
    // The queued "Set" click started no second exchange.
    EXPECT_EQ(sleeps, std::vector<int>{200});  // one exchange only
    EXPECT_EQ(written, kGetCommand);
    // Neither Exit nor close unloaded the dialog during the exchange.
    EXPECT_TRUE(Forms::IsLoaded<GetNetByComForm>());
    ExpectPortReleased();

    // Once it has ended, the dialog works as before.
    form->cmdExit->click();
    EXPECT_FALSE(Forms::IsLoaded<GetNetByComForm>());
}

TEST_F(GetNetByCom, AReplyOfMoreThan64KiBIsDropped) {
    // The controller sends 1 KiB pieces, one more at every look at the tick
    // count, whose clock stands still.
    tickStep = 0;
    for (int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        messages.shown.clear();
        // 64 pieces of 1024 bytes make exactly 65536 bytes. That reply is kept and parsed, while
        // the extra "y" makes 65537 and the reply is dropped as no answer.
        std::vector<std::string> pieces(64, std::string(1024, 'x'));
        // The first piece starts with the full reply, so the kept reply parses to kDefaults.
        pieces.front().replace(0, kFullReply.size(), kFullReply);
        if (extra) pieces.push_back("y");
        Answer(kGetCommand.size(), "");
        onTick = [&] {
            if (pieces.empty()) return;
            ASSERT_TRUE(pty.SendDelivered(pieces.front()));
            pieces.erase(pieces.begin());
        };
        form->cmdGetSetting->click();
        onTick = nullptr;
        EXPECT_TRUE(pieces.empty());
        if (extra) {
            EXPECT_EQ(form->lblMsg->text(), "Check connection!");
            EXPECT_EQ(Boxes(), kZeros);
        } else {
            EXPECT_EQ(form->ReplyText.size(), 65536);
            EXPECT_EQ(form->lblMsg->text(), "Get OK!");
            EXPECT_EQ(Boxes(), kDefaults);
        }
        ExpectPortReleased();
    }
}

TEST_F(GetNetByCom, NothingHappensWhileSomeoneElseHoldsThePort) {
    // The test claims the shared port first; "Get" and "Set" then return without touching the
    // label, sleeping or showing a box.
    ASSERT_TRUE(window->MSComm1->Claim());
    form->lblMsg->setText(QStringLiteral("before"));
    form->cmdGetSetting->click();
    form->cmdSetConnection->click();
    EXPECT_EQ(form->lblMsg->text(), "before");
    EXPECT_TRUE(sleeps.empty());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(pty.OtherSlaveDescriptors(), 0);
    EXPECT_TRUE(form->cmdGetSetting->isEnabled());
    // Its own Exit still works: the dialog holds nothing.
    form->cmdExit->click();
    EXPECT_FALSE(Forms::IsLoaded<GetNetByComForm>());
    // Released so that the test's claim does not outlast it.
    window->MSComm1->Release();
}

TEST_F(GetNetByCom, HelpShowsItsHelpWindow) {
    form->cmdHelp->click();
    ASSERT_TRUE(Forms::IsLoaded<HelpForGetNetByComForm>());
    EXPECT_TRUE(OwnVisible(&Forms::Get<HelpForGetNetByComForm>()));
}

TEST_F(GetNetByCom, UnloadingClosesThePortTheDialogOpened) {
    // Called directly because the button is hidden. It opens one slave descriptor, which unloading
    // must close.
    form->cmdOpenCom_Click();
    EXPECT_TRUE(form->PortOpenFlag);
    EXPECT_EQ(pty.OtherSlaveDescriptors(), 1);
    form->cmdExit->click();
    EXPECT_FALSE(Forms::IsLoaded<GetNetByComForm>());
    EXPECT_EQ(pty.OtherSlaveDescriptors(), 0);
}
