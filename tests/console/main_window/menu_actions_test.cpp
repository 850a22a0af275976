// The main window's menus, toolbar and Send button reaching their actions,
// on the real window connected to the fake controller: Send, the Run menu,
// the pointer over Send, "&Graph", "Create MP" and "Call MP", the entries of
// the command table, the hidden entries, "Connect" while connected and the
// exit paths while a firmware download runs.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QTest>
#include <optional>

#include "aux_windows/graph_form.h"
#include "engine_fixture.h"
#include "param_log_records.h"
#include "platform/visibility.h"
#include "scripted_file_dialogs.h"

using namespace engine_test;

namespace {

class MenuActions : public EngineTest {
  protected:
    void SetUp() override {
        QFile::remove(ParamLog());
        EngineTest::SetUp();
    }
    void TearDown() override {
        Globals().DownloadBusy = false;
        EngineTest::TearDown();
        QFile::remove(ParamLog());
    }

    static QString ParamLog() { return QDir(ProgramFolder()).filePath("Param.log"); }

    QAction* ToolbarCaption(const QString& caption) const {
        for (QAction* a : w->Toolbar1->actions())
            if (a->text() == caption) return a;
        return nullptr;
    }
    void Toolbar(const QString& caption) {
        QAction* button = ToolbarCaption(caption);
        ASSERT_NE(button, nullptr) << caption.toStdString();
        button->trigger();
    }

    // The panel sheet with its Send button on the screen.
    void ShowSendButton() {
        w->InnerPicture->show();
        w->Panel->Frame_Input->show();
        w->Panel->Send_Button->show();
        ASSERT_TRUE(w->Panel->Send_Button->isVisible());
    }

    // A tree click on GET_CV: its panel reads the velocity of X.
    void ShowVelocityRead() {
        w->PanelReadyFlag = false;
        w->ShowCommandPanel(QStringLiteral("GET_CV"), false);
        w->PanelReadyFlag = true;
        w->Panel->cbo_Read[1]->setText("X");
        w->cmbCardNo->setText("1");
    }
};

}  // namespace

// A read whose reply comes late leaves its request open: the buttons wait
// for its reply, and the reply is the panel's. A command
// without its panel (the card combo hidden) sends and shows nothing: no
// reply will come, so the buttons are ready again and the send is not
// marked as the panel's.
TEST_F(MenuActions, SendByTheButtonOrTheMenuStopsThePollAndMarksAnInteractiveSend) {
    Connect();
    ShowSendButton();
    struct Command {
        const char* name;
        std::function<void()> arrange;
        bool leavesRequestOpen;
    };
    const Command commands[] = {
        {"a read awaiting its reply",
         [this] {
             ShowVelocityRead();
             fake.Push(fake::Behaviour::Delay(200));
         },
         true},
        {"RESET_CARD without its panel",
         [this] {
             w->ResetParameterPanel();
             w->TreeString = "RESET_CARD";
         },
         false},
    };
    struct Case {
        const char* name;
        std::function<void()> send;
    };
    const Case cases[] = {
        {"the button", [this] { QTest::mouseClick(w->Panel->Send_Button, Qt::LeftButton); }},
        {"&Send", [this] { w->mnu_SendCommand->trigger(); }},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            command.arrange();
            ShowSendButton();
            w->ShowEnableCommandButton();
            ASSERT_TRUE(ButtonsReady());
            w->CurrentPositionTimer->start(1000);
            w->SendBtnflg = false;
            w->RunBatchInProc = true;
            const std::size_t requests = fake.Requests().size();
            c.send();
            EXPECT_FALSE(w->CurrentPositionTimer->isActive());  // polling is off
            EXPECT_EQ(ButtonsReady(), !command.leavesRequestOpen);
            EXPECT_EQ(w->SendBtnflg, command.leavesRequestOpen);
            EXPECT_FALSE(w->RunBatchInProc);
            EXPECT_TRUE(fake.WaitForRequests(requests + (command.leavesRequestOpen ? 1 : 0)));
            // The reply releases the buttons and is shown as the panel's.
            ASSERT_TRUE(PumpUntil([&] { return ButtonsReady(); }));
            EXPECT_FALSE(w->SendBtnflg);
        }
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MenuActions, TheSendButtonAndTheSendEntryFollowTheReadyFlagLazily) {
    ShowSendButton();
    QPushButton* send = w->Panel->Send_Button;
    ASSERT_FALSE(send->isEnabled());

    // The flag alone changes nothing: a Send that finds the socket not
    // connected readies the buttons without enabling them.
    ShowVelocityRead();
    w->Send_Button_Click();
    ASSERT_EQ(messages.texts(), QStringList{"Not connected to the NX-K4720B!"});
    EXPECT_FALSE(send->isEnabled());

    // The pointer over the (disabled) button enables the button only.
    QTest::mouseMove(send, QPoint(5, 5));
    EXPECT_TRUE(send->isEnabled());
    EXPECT_FALSE(w->mnu_SendCommand->isEnabled());

    // Opening the Run menu sets both.
    w->mnu_Run->popup(QPoint(0, 0));
    w->mnu_Run->hide();
    EXPECT_TRUE(send->isEnabled());
    EXPECT_TRUE(w->mnu_SendCommand->isEnabled());

    // Connected, a read whose reply the controller withholds makes the
    // buttons wait for it, leaving them enabled.
    Connect();
    fake.Push(fake::Behaviour::NoReply());
    w->Send_Button_Click();
    ASSERT_TRUE(fake.WaitForRequests(1));
    ASSERT_TRUE(send->isEnabled());
    ASSERT_TRUE(w->mnu_SendCommand->isEnabled());
    QTest::mouseMove(send, QPoint(8, 6));
    EXPECT_FALSE(send->isEnabled());
    EXPECT_TRUE(w->mnu_SendCommand->isEnabled());
    w->mnu_Run->popup(QPoint(0, 0));
    w->mnu_Run->hide();
    EXPECT_FALSE(w->mnu_SendCommand->isEnabled());
}

TEST_F(MenuActions, GraphStartsPollingAt50MsWhenConnectedWithPollingOff) {
    // Disconnected: the window only.
    w->mnu_Graph->trigger();
    ASSERT_TRUE(Forms::IsLoaded<GraphForm>());
    EXPECT_TRUE(OwnVisible(&Forms::Get<GraphForm>()));
    EXPECT_EQ(w->TextBox_TimeInterval->text(), "1000");
    EXPECT_EQ(w->TimerSwitchButton->text(), "Enable");
    Forms::Get<GraphForm>().HideWindowButton->click();

    // Connected, but the switch locked while a request is outstanding.
    Connect();
    w->ShowDisableCommandButton();
    w->mnu_Graph->trigger();
    EXPECT_TRUE(OwnVisible(&Forms::Get<GraphForm>()));
    EXPECT_EQ(w->TimerSwitchButton->text(), "Enable");
    EXPECT_FALSE(w->CurrentPositionTimer->isActive());
    Forms::Get<GraphForm>().HideWindowButton->click();

    // Connected, polling off, the switch enabled.
    w->ShowEnableCommandButton();
    w->mnu_Graph->trigger();
    EXPECT_TRUE(OwnVisible(&Forms::Get<GraphForm>()));
    EXPECT_EQ(w->TextBox_TimeInterval->text(), "50");
    EXPECT_EQ(w->TimerSwitchButton->text(), "Disable");
    EXPECT_TRUE(w->PollingFlag);
    EXPECT_TRUE(w->CurrentPositionTimer->isActive());
    EXPECT_EQ(w->CurrentPositionTimer->interval(), 50);

    // Polling on: the window only; the interval stays 50.
    w->TextBox_TimeInterval->setText("70");
    w->mnu_Graph->trigger();
    EXPECT_EQ(w->TextBox_TimeInterval->text(), "70");
    EXPECT_EQ(w->TimerSwitchButton->text(), "Disable");
    EXPECT_EQ(w->CurrentPositionTimer->interval(), 50);
    w->TimerSwitchButton_Click();
    EXPECT_EQ(w->CurrentPositionTimer->interval(), 50);  // stays after polling stops
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MenuActions, CreateMpAndCallMpOpenTheirPanelsWithoutMovingTheActiveRow) {
    w->Table->MSFlexGrid1->setTextMatrix(1, 1, "SET_V");
    w->RowPosition = 7;
    w->Panel->PanelBoundToRow = true;
    const std::pair<const char*, const char*> cases[] = {{"Create MP", "MP_CREATE"},
                                                         {"Call MP", "MP_CALL"}};
    for (const auto& [caption, key] : cases) {
        SCOPED_TRACE(caption);
        Toolbar(caption);
        EXPECT_EQ(w->TreeString, key);
        EXPECT_FALSE(w->Panel->PanelBoundToRow);
        EXPECT_TRUE(w->Panel->ShowVariableNames);
        EXPECT_TRUE(w->PanelReadyFlag);
        EXPECT_EQ(w->RowPosition, 7);
    }
}

// The Edit menu's row operations are tested with the command table
// (table_menus_test.cpp).
TEST_F(MenuActions, TheBatchEntriesAndRunBatchReachOnlyTheirOperations) {
    ScriptedFileDialogs dialogs;  // every dialog is cancelled
    Connect();
    FlexGrid* table = w->Table->MSFlexGrid1;
    table->setTextMatrix(1, 1, "SET_V");
    table->setTextMatrix(1, 2, "1");
    const auto snapshot = [&] {
        QStringList cells;
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->cols(); ++c) cells << table->textMatrix(r, c);
        return cells;
    };
    const QStringList before = snapshot();

    struct Entry {
        QString caption;
        QAction* action;
        // The dialog it shows (Open or Save), or none for a batch run.
        std::optional<ScriptedFileDialogs::Kind> dialog;
    };
    using K = ScriptedFileDialogs::Kind;
    const Entry entries[] = {
        {"&Open Batch...", w->mnu_OpenBatch, K::Open},
        {"&Save Batch...", w->mnu_SaveBatch, K::Save},
        {"Run &Batch", w->mnu_RunBatch, std::nullopt},
        {"Open Batch", ToolbarCaption("Open Batch"), K::Open},
        {"Save Batch", ToolbarCaption("Save Batch"), K::Save},
        {"Run Batch", ToolbarCaption("Run Batch"), std::nullopt},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.caption.toStdString());
        ASSERT_NE(e.action, nullptr);
        EXPECT_EQ(e.action->text(), e.caption);
        EXPECT_TRUE(e.action->isEnabled());
        const std::size_t dialogsBefore = dialogs.shown.size();
        const std::size_t requests = fake.Requests().size();
        w->RunBatchInProc = false;
        w->BatchEndPending = false;
        e.action->trigger();
        EXPECT_EQ(snapshot(), before);
        if (e.dialog) {
            // A cancelled dialog: nothing sent, no synchronous sending.
            ASSERT_EQ(dialogs.shown.size(), dialogsBefore + 1);
            EXPECT_EQ(dialogs.shown.back().kind, *e.dialog);
            EXPECT_EQ(fake.Requests().size(), requests);
            EXPECT_FALSE(w->RunBatchInProc);
        } else {
            // The batch run sent the table's one row and passed its end.
            EXPECT_EQ(dialogs.shown.size(), dialogsBefore);
            EXPECT_TRUE(fake.WaitForRequests(requests + 1));
            EXPECT_EQ(fake.Requests().size(), requests + 1);
            EXPECT_TRUE(w->RunBatchInProc);
            EXPECT_TRUE(w->BatchEndPending);
            EXPECT_EQ(Panel(6), "MP sent successfully!");
        }
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MenuActions, HiddenEntriesStayHiddenAndDoNothing) {
    for (QAction* hidden : {w->mnu_Line2, w->mnu_CheckMP, w->popup_Line1, w->popup_CheckMP})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_FALSE(w->menuBar()->actions().contains(w->PopupFlexGrid->menuAction()));
    EXPECT_EQ(w->mnu_CheckMP->text(), "Ch&eck MP");
    w->mnu_CheckMP->trigger();
    w->popup_CheckMP->trigger();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MenuActions, TheToolbarConnectWhileConnectedOnlyEmptiesPanel6AndStopsThePollTimer) {
    Connect();
    w->TimerSwitchButton_Click();
    ASSERT_TRUE(w->CurrentPositionTimer->isActive());
    w->StatusPanel(6)->setText("FC16 Response Time: 12 [ms]");
    const QString title = w->windowTitle();

    // The first button's caption is the switch: the click acts on what it reads.
    QAction* button = w->ToolbarButton("ConnectDisconnect");
    button->setText("Connect");
    w->Toolbar1_ButtonClick(button);
    EXPECT_EQ(Panel(6), "");
    EXPECT_FALSE(w->CurrentPositionTimer->isActive());
    EXPECT_EQ(w->TimerSwitchButton->text(), "Disable");  // polling itself stays on
    EXPECT_TRUE(w->PollingFlag);
    EXPECT_EQ(w->Winsock1State(), 7);
    EXPECT_EQ(Panel(2), "TCP/IP Status: Connected");
    EXPECT_EQ(w->windowTitle(), title);
    EXPECT_EQ(ConnectionEntries(), kConnectedEntries);
    EXPECT_TRUE(button->isEnabled());
    PumpFor(50);
    EXPECT_EQ(fake.AcceptedConnections(), 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MenuActions, WhileADownloadRunsNoExitPathClosesTheWindowAfterwardsEachDoes) {
    struct Path {
        const char* name;
        std::function<void()> exit;
        int socketAfterExit;  // the close box leaves the socket to the program's end
    };
    const Path paths[] = {
        {"E&xit", [this] { w->mnu_Exit->trigger(); }, 0},
        {"Exit  ", [this] { Toolbar("Exit  "); }, 0},
        {"the close box", [this] { w->close(); }, 7},
    };
    bool first = true;
    for (const auto& [name, exit, socketAfterExit] : paths) {
        SCOPED_TRACE(name);
        if (!first) {  // a fresh console for each path
            w.reset();
            ClearProgramEnding();
            w = std::make_unique<MotionControlProgrammTest>();
            w->show();
            Dialog().ServeripText->setText("127.0.0.1");
        }
        first = false;
        Connect();

        Globals().DownloadBusy = true;
        exit();
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(ProgramEnding());
        EXPECT_EQ(w->Winsock1State(), 7);
        EXPECT_FALSE(QFileInfo::exists(ParamLog()));

        // Once the download is over it exits as before. The address typed
        // into the loaded connect dialog and used by the toolbar is not saved.
        Globals().DownloadBusy = false;
        exit();
        EXPECT_TRUE(ProgramEnding());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->Winsock1State(), socketAfterExit);
        QFile file(ParamLog());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kDefaultRecord);
        file.close();
        QFile::remove(ParamLog());
    }
}
