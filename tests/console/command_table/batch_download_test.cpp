// The batch run on the main window against the fake controller: the block
// check before anything is sent, the rows sent one at a time after each
// reply, the stop at an exception reply, polling paused and resumed, the
// status text of a complete run, and the table locked while a reply is
// awaited.
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "../sending/dispatch_fixture.h"
#include "command_table/batch_commands.h"
#include "scripted_file_dialogs.h"

using namespace dispatch_test;

namespace {

const QColor kGreen(0, 255, 0);
const QColor kWhite(255, 255, 255);

const QString kSent = QStringLiteral("MP sent successfully!");

class BatchDownload : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        // No reply wait may end at the time-out unless a test wants it to.
        w->MBResponseTimeout = 600000;
    }

    // The table holds exactly these rows below the header (cells from
    // column 1 on), so that its last row is the last one given.
    void SetTable(const std::vector<QStringList>& rows) {
        Grid().setRows(static_cast<int>(rows.size()) + 1);
        for (std::size_t i = 0; i < rows.size(); ++i) SetRow(static_cast<int>(i) + 1, rows[i]);
        w->RowIndexNumberDisplay();
    }

    void RunBatch() { w->mnu_RunBatch_Click(); }

    // Polling on, at an interval no test outlasts (a minute).
    void PollingOn() {
        w->TextBox_TimeInterval->setText(QStringLiteral("60000"));
        w->TimerSwitchButton_Click();
        ASSERT_EQ(w->TimerSwitchButton->text(), "Disable");
    }

    // The run is over: the table takes the operator's edits again. The
    // block check keeps no state between runs: the second runs of
    // TwoRunsInARowStartWithClearBlockState show that a run starts from a
    // clear check whatever the run before it left.
    void ExpectRunOver() { EXPECT_FALSE(w->Table->RunInProgress); }

    // The value of the single value parameter of a SET_V frame.
    static int32_t SetVValue(const fake::Request& r) {
        const fake::Bytes& b = r.bytes;
        if (b.size() < 21) return -1;
        return static_cast<int32_t>((uint32_t(b[17]) << 24) | (uint32_t(b[18]) << 16) |
                                    (uint32_t(b[19]) << 8) | uint32_t(b[20]));
    }
    static uint16_t TransactionIdOf(const fake::Request& r) {
        return static_cast<uint16_t>((r.bytes[0] << 8) | r.bytes[1]);
    }
};

QStringList Row(const char* name, const char* parameter = nullptr) {
    QStringList row{QString::fromLatin1(name), QStringLiteral("1")};
    if (parameter) row << QString::fromLatin1(parameter);
    return row;
}

// A one-line command with an axis and a value.
QStringList SetV(int value) {
    return {QStringLiteral("SET_V"), QStringLiteral("1"), QStringLiteral("X"),
            QString::number(value)};
}

}  // namespace

TEST_F(BatchDownload, TheCheckPassStopsBeforeAnythingIsSent) {
    struct Case {
        const char* what;
        std::vector<QStringList> rows;
        // The message, or none when the table is sent.
        const char* text;
        const char* title;
        std::size_t sent;  // rows sent when the check passes
    };
    const QStringList empty;
    const Case cases[] = {
        {"MP1 holds RECTANGLE, HELIX_3D and MP_CLOSE exactly",
         {Row("MP_CREATE", "MP1"), Row("RECTANGLE"), Row("HELIX_3D"), Row("MP_CLOSE"), empty},
         nullptr,
         nullptr,
         4},
        {"LOAD_INITIAL inside a macro program",
         {Row("MP_CREATE", "MP1"), Row("LOAD_INITIAL"), Row("MP_CLOSE"), empty},
         "RTC command - LOAD_INITIAL doesn't support MP1 routine",
         "MP Error",
         0},
        {"MP_CALL inside a macro program",
         {Row("MP_CREATE", "MP3"), Row("MP_CALL", "MP1"), Row("MP_CLOSE"), empty},
         nullptr,
         nullptr,
         3},
        {"ISR_CREATE inside a macro program",
         {Row("MP_CREATE", "MP1"), SetV(1), Row("ISR_CREATE", "ISR1"), Row("MP_CLOSE"), empty},
         "\"ISR_CREATE\" isn't allowed within MP1 routine!",
         "Error MP",
         0},
        {"ISR_CREATE inside a full macro program",
         {Row("MP_CREATE", "MP158"), Row("ISR_CREATE", "ISR1"), Row("MP_CLOSE"), empty},
         "Exceed maximum function lines of MP158. Also check if lack of \"MP_CLOSE\"!\r\n"
         "Refer to FLine Table or check the functions occupying more than one line.",
         "Exceed Max Function Lines",
         0},
        {"an interrupt routine open to an empty last row",
         {Row("ISR_CREATE", "ISR2"), SetV(1), empty, empty},
         "Lack \"ISR_CLOSE\" in the end of ISR2 routine!",
         "ISR Error",
         0},
    };
    Connect();
    std::size_t sentSoFar = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        w->StatusPanel(6)->setText(QString());
        SetTable(c.rows);
        // The operator's row before the run.
        w->RowPosition = 2;
        w->HighlightActiveRow();
        RunBatch();
        ExpectRequestCount(sentSoFar + c.sent);
        sentSoFar += c.sent;
        ExpectRunOver();
        if (c.text) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, c.text);
            EXPECT_EQ(messages.shown[0].title, c.title);
            EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
            EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
            // The active row is the green one again; the run is over.
            EXPECT_EQ(w->RowPosition, 2);
            EXPECT_EQ(w->Table->HighlightedRow, 2);
            EXPECT_EQ(Grid().cellBackColor(2, 1), kGreen);
            EXPECT_FALSE(w->RunBatchInProc);
            EXPECT_FALSE(w->BatchEndPending);
            EXPECT_EQ(Panel(6), "");
        } else {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(w->RowPosition, 1);
            EXPECT_EQ(Grid().cellBackColor(1, 1), kGreen);
            EXPECT_TRUE(w->BatchEndPending);
            EXPECT_EQ(Panel(6), kSent);
        }
    }
}

// After a check-pass stop the operator's row is the active one again, so
// "Add To Batch" fills that row and leaves the rest of the table as it was.
TEST_F(BatchDownload, AfterACheckPassStopAddToBatchWritesOneRowOnly) {
    Connect();
    SetTable({Row("MP_CREATE", "MP1"), Row("LOAD_INITIAL"), Row("MP_CLOSE"), {}, {}});
    w->RowPosition = 4;
    w->HighlightActiveRow();
    RunBatch();
    ASSERT_EQ(messages.shown.size(), 1u);
    ExpectRequestCount(0);
    ASSERT_EQ(w->RowPosition, 4);

    w->ShowCommandPanel(QStringLiteral("SET_V"), false);
    w->cmdAddToList_Click();
    const QStringList expected[] = {
        {"MP_CREATE", "1", "MP1"},
        {"LOAD_INITIAL", "1", ""},
        {"MP_CLOSE", "1", ""},
        {"SET_V", "1", "XYZU"},
        {"", "", ""},
    };
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        const QStringList row{Grid().textMatrix(r, 1), Grid().textMatrix(r, 2),
                              Grid().textMatrix(r, 3)};
        EXPECT_EQ(row, expected[r - 1]);
    }
}

TEST_F(BatchDownload, EachRowIsHighlightedThenSentAfterThePreviousReply) {
    Connect();
    SetTable({SetV(1), {}, SetV(3), SetV(4), {}});
    for (int i = 0; i < 3; ++i) fake.Push(fake::Behaviour::Delay(20));

    // While each request waits for its delayed reply, note the green row.
    std::vector<int> greenAtRequest;
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const std::size_t n = fake.Requests().size();
        if (n > greenAtRequest.size()) {
            int green = 0;
            for (int r = 1; r < Grid().rows(); ++r)
                if (Grid().cellBackColor(r, 1) == kGreen) green = r;
            greenAtRequest.push_back(green);
        }
    });
    sampler.start();
    const uint16_t firstId = NextId();
    RunBatch();
    sampler.stop();

    const std::vector<fake::Request> requests = fake.Requests();
    ASSERT_EQ(requests.size(), 3u);  // the empty rows sent nothing
    EXPECT_EQ(greenAtRequest, (std::vector<int>{1, 3, 4}));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // Each went out only after the previous reply had been handled.
        EXPECT_EQ(TransactionIdOf(requests[i]), firstId + static_cast<int>(i));
        EXPECT_EQ(SetVValue(requests[i]), std::vector<int>({1, 3, 4})[i]);
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Panel(6), kSent);
    EXPECT_EQ(w->RowPosition, 1);
    EXPECT_EQ(w->Table->HighlightedRow, 1);
    EXPECT_EQ(IdOfNextRequest(), firstId + 3);
}

TEST_F(BatchDownload, AMisspeltNameIsSkippedWithItsMessageAndTheRunGoesOn) {
    Connect();
    SetTable({SetV(1), {"SET_VEL", "1", "X", "2"}, SetV(3), {}});
    RunBatch();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Wrong Command");
    EXPECT_EQ(messages.shown[0].title, "");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
    const std::vector<fake::Request> requests = fake.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(SetVValue(requests[1]), 3);
    EXPECT_TRUE(w->BatchEndPending);
    // A row left out: the table did not go out whole.
    EXPECT_NE(Panel(6), kSent);
}

TEST_F(BatchDownload, NotConnectedNothingIsSentAndTheOperatorIsTold) {
    SetTable({SetV(1), SetV(2), {}});
    w->RowPosition = 2;
    RunBatch();
    ExpectRequestCount(0);
    ASSERT_EQ(messages.texts(), QStringList{"Not connected to the NX-K4720B!"});
    EXPECT_EQ(messages.shown[0].title, "No Connection");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
    EXPECT_NE(Panel(6), kSent);
    // The run did not start.
    EXPECT_FALSE(w->RunBatchInProc);
    EXPECT_FALSE(w->BatchEndPending);
    EXPECT_EQ(w->RowPosition, 2);
    ExpectRunOver();
}

TEST_F(BatchDownload, AnExceptionReplyStopsTheRunOnItsRowAndPollingRunsAgain) {
    Connect();
    PollingOn();
    SetTable({SetV(1), SetV(2), SetV(3), SetV(4), {}});
    fake.Push({});
    fake.Push(fake::Behaviour::Exception(3));
    RunBatch();

    ExpectRequestCount(2);  // the rows below the failed one are not sent
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[0].text.startsWith("ILLEGAL DATA VALUE"))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(messages.shown[1].text,
              "Due to an incorrect function parameter in \n line 2 the remaining macro "
              "programm will\nnot be send to the K306 module.");
    EXPECT_EQ(messages.shown[1].title, "");
    EXPECT_EQ(messages.shown[1].buttons, MsgButtons::Ok);
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::None);

    EXPECT_EQ(w->RowPosition, 2);
    EXPECT_EQ(w->Table->HighlightedRow, 2);
    EXPECT_EQ(Grid().cellBackColor(2, 1), kGreen);
    EXPECT_EQ(Grid().cellBackColor(1, 1), kWhite);
    EXPECT_FALSE(w->RunBatchInProc);
    EXPECT_FALSE(w->BatchEndPending);
    EXPECT_NE(Panel(6), kSent);
    ExpectRunOver();

    // Polling is running again.
    EXPECT_EQ(w->TimerSwitchButton->text(), "Disable");
    EXPECT_TRUE(w->PollingFlag);
    EXPECT_TRUE(w->CurrentPositionTimer->isActive());
    EXPECT_EQ(w->CurrentPositionTimer->interval(), 60000);
    EXPECT_TRUE(w->TimerSwitchButton->isEnabled());
    EXPECT_FALSE(w->TextBox_TimeInterval->isEnabled());
}

TEST_F(BatchDownload, PollingIsPausedForTheRun) {
    Connect();
    PollingOn();
    SetTable({SetV(1), {}});
    fake.Push(fake::Behaviour::NoReply());
    bool checked = false;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (checked || fake.Requests().empty()) return;
        checked = true;
        EXPECT_FALSE(w->PollingFlag);
        EXPECT_FALSE(w->CurrentPositionTimer->isActive());
        EXPECT_FALSE(w->TimerSwitchButton->isEnabled());
        EXPECT_EQ(w->TimerSwitchButton->text(), "Disable");
        w->mnu_Abort_Click();
    });
    probe.start();
    RunBatch();
    probe.stop();
    w->mnu_Resume_Click();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(w->PollingFlag);
    EXPECT_TRUE(w->CurrentPositionTimer->isActive());
}

TEST_F(BatchDownload, NoSuccessTextAfterAnOpenLastRowOrAGivenUpReply) {
    Connect();

    // A named last row inside an open macro program: the message, then the
    // whole table is sent.
    SetTable({Row("MP_CREATE", "MP1"), SetV(2)});
    RunBatch();
    ASSERT_EQ(messages.texts(), QStringList{"Lack \"MP_CLOSE\" behind MP1 routine!"});
    EXPECT_EQ(messages.shown[0].title, "MP Error");
    ExpectRequestCount(2);
    EXPECT_TRUE(w->BatchEndPending);
    EXPECT_NE(Panel(6), kSent);

    // A reply given up at the time-out: the run ends there, without success.
    messages.shown.clear();
    w->MBResponseTimeout = 50;
    SetTable({SetV(1), SetV(2), {}});
    fake.Push(fake::Behaviour::NoReply());
    RunBatch();
    ExpectRequestCount(3);
    ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join("|").toStdString();
    EXPECT_EQ(messages.shown[0].title, "Modbus Response Timeout");
    EXPECT_FALSE(w->BatchEndPending);
    EXPECT_EQ(Panel(6), "Batch run stopped at row 1: no reply.");
}

TEST_F(BatchDownload, DuringAReplyWaitTheTableAndTheBatchEntriesDoNothingButAbortEndsTheWait) {
    ScriptedFileDialogs dialogs;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Connect();
    SetTable({SetV(1), SetV(2), SetV(3), {}, {}});
    w->RowPosition = 1;
    w->HighlightActiveRow();
    // A batch file that opening would load.
    dialogs.names = {dir.filePath("other")};
    w->SaveMacroTable();
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("other.dat")));
    dialogs.shown.clear();

    const auto cells = [&] {
        QStringList all{QString::number(Grid().rows()), QString::number(Grid().cols())};
        for (int r = 0; r < Grid().rows(); ++r)
            for (int c = 0; c < Grid().cols(); ++c) all << Grid().textMatrix(r, c);
        return all;
    };
    const QStringList before = cells();

    fake.Push(fake::Behaviour::NoReply());
    struct Action {
        const char* what;
        std::function<void()> act;
    };
    QAction* openButton = nullptr;
    QAction* saveButton = nullptr;
    for (QAction* a : w->Toolbar1->actions()) {
        if (a->text() == "Open Batch") openButton = a;
        if (a->text() == "Save Batch") saveButton = a;
    }
    const Action actions[] = {
        {"Open Batch", [&] { w->mnu_OpenBatch->trigger(); }},
        {"Save Batch", [&] { w->mnu_SaveBatch->trigger(); }},
        {"toolbar Open Batch", [&] { w->Toolbar1_ButtonClick(openButton); }},
        {"toolbar Save Batch", [&] { w->Toolbar1_ButtonClick(saveButton); }},
        {"Delete Table Content", [&] { w->mnu_DeleteTableContent->trigger(); }},
        {"Clear Row Contents", [&] { w->mnu_ClearContents->trigger(); }},
        {"Delete Row", [&] { w->menu_DeleteRow->trigger(); }},
        {"Insert New Row", [&] { w->mnu_InsertNewRow->trigger(); }},
        {"pop-up Clear Contents", [&] { w->ClearContents->trigger(); }},
        {"pop-up Delete Row", [&] { w->DeleteRow->trigger(); }},
        {"pop-up Insert New Row", [&] { w->InsertRow->trigger(); }},
        {"Run Batch", [&] { w->mnu_RunBatch->trigger(); }},
        {"toolbar Run Batch", [&] { w->Toolbar1_ButtonClick(w->ToolbarButton("RunBatch")); }},
        {"a click on a cell",
         [&] {
             QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {},
                               Grid().visualRect(Grid().model()->index(3, 2)).center());
         }},
        {"a card number in the panel", [&] { w->Panel->CardNo_ComboBox->setText("2"); }},
        {"Add To Batch", [&] { w->Panel->cmdAddToList->click(); }},
        {"Add To Batch called directly", [&] { w->cmdAddToList_Click(); }},
    };

    bool acted = false;
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (acted || fake.Requests().empty()) return;
        acted = true;
        EXPECT_FALSE(w->Panel->cmdAddToList->isEnabled());
        for (const Action& a : actions) {
            SCOPED_TRACE(a.what);
            a.act();
            EXPECT_EQ(cells(), before);
            EXPECT_EQ(w->RowPosition, 1);
            EXPECT_EQ(w->Table->HighlightedRow, 1);
            EXPECT_FALSE(w->BatchEndPending);
            EXPECT_TRUE(w->RunBatchInProc);
            EXPECT_TRUE(dialogs.shown.empty());
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(fake.Requests().size(), 1u);
        }
        // Abort ends the wait, and the run with it.
        w->mnu_Abort->trigger();
    });
    during.start();
    RunBatch();
    during.stop();
    w->mnu_Resume->trigger();

    EXPECT_TRUE(acted);
    ExpectRequestCount(1);
    EXPECT_FALSE(w->BatchEndPending);
    EXPECT_EQ(Panel(6), "Batch run stopped at row 1: no reply.");
    ExpectRunOver();
    EXPECT_TRUE(w->UpdateFlexGrid);
    EXPECT_TRUE(w->Panel->cmdAddToList->isEnabled());
    EXPECT_EQ(cells(), before);
}

// From the run's first row to its end the panel's Send and "&Send" are
// disabled, whatever tries to enable them (a reply's release of the command
// buttons, the pointer over the panel, the Run menu opening), and a Send
// reached anyway sends nothing; afterwards they are ready again. Rows
// answered at once and rows answered late alike.
TEST_F(BatchDownload, NothingIsSentIntoARunningBatch) {
    struct Case {
        const char* what;
        fake::Behaviour reply;
        int rows;  // enough for the window's events to come in during the run
    };
    const Case cases[] = {{"answered at once", {}, 300},
                          {"answered late", fake::Behaviour::Delay(30), 4}};
    Connect();
    // A request that slipped in could leave a wait unanswered: it then ends
    // with the question instead of outlasting the test.
    w->MBResponseTimeout = 3000;
    ShowPanel("SET_V");
    ASSERT_TRUE(w->Panel->Send_Button->isEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearRequests();
        std::vector<QStringList> rows;
        for (int i = 1; i <= c.rows; ++i) rows.push_back(SetV(i));
        rows.push_back({});
        SetTable(rows);
        for (int i = 0; i < c.rows; ++i) fake.Push(c.reply);
        int looks = 0;
        int enabledLooks = 0;
        bool tried = false;
        QTimer during;
        during.setInterval(0);
        QObject::connect(&during, &QTimer::timeout, [&] {
            if (!w->Table->RunInProgress) return;
            ++looks;
            if (w->Panel->Send_Button->isEnabled() || w->mnu_SendCommand->isEnabled())
                ++enabledLooks;
            if (tried || fake.Requests().size() < 2) return;
            tried = true;
            w->Send_Button_MouseMove();
            w->mnu_Run_Click();
            QTest::mouseMove(w->InnerPicture, QPoint(5, 5));
            QTest::mouseMove(w->Panel->Frame_Input, QPoint(5, 5));
            if (w->Panel->Send_Button->isEnabled() || w->mnu_SendCommand->isEnabled())
                ++enabledLooks;
            w->Send_Button_Click();
            w->mnu_SendCommand->trigger();
        });
        during.start();
        RunBatch();
        during.stop();

        EXPECT_GT(looks, 0);
        EXPECT_TRUE(tried);
        EXPECT_EQ(enabledLooks, 0);
        // The rows, and nothing between them.
        ExpectRequestCount(static_cast<std::size_t>(c.rows));
        for (std::size_t i = 0; i < fake.Requests().size(); ++i)
            EXPECT_EQ(SetVValue(fake.Requests()[i]), static_cast<int>(i) + 1);
        EXPECT_EQ(Panel(6), kSent);
        ExpectRunOver();
        EXPECT_TRUE(w->Panel->Send_Button->isEnabled());
        EXPECT_TRUE(w->mnu_SendCommand->isEnabled());
    }
    EXPECT_TRUE(messages.shown.empty());
}

// A row with a parameter text the console refuses is not sent and ends the
// run there, as an exception reply does; a row refused for another reason is
// skipped and the run goes on.
TEST_F(BatchDownload, ARowWithARefusedParameterStopsTheRunAtThatRow) {
    struct Case {
        const char* what;
        QStringList row;      // row 3 of five
        QStringList refused;  // its messages
        bool stops;
    };
    const Case cases[] = {
        {"a value out of range",
         {"SET_V", "1", "X", "99999999999"},
         {"A wrong parameter has been entered!"},
         true},
        {"two refused texts",
         {"SET_V", "1", "#", "<>"},
         {"A wrong parameter has been entered!", "Wrong conditional operator (<)"},
         true},
        {"a comparison the encoder refuses",
         {"MP_IF", "1", "VAR1", "=<", "5"},
         {"Wrong conditional operator (==)"},
         true},
        {"an axis read the encoder refuses",
         {"GET_CV", "1", "-x"},
         {"A Number should follow the Minus Sign!"},
         true},
        {"a variable read of no variable",
         {"READ_VAR", "1", "VARx"},
         {"A wrong parameter has been entered!"},
         true},
        {"a machine-data value the encoder refuses",
         {"WRITE_MD", "1", "5", "#", "1"},
         {"A wrong parameter has been entered!"},
         true},
        {"a card number that is no unit",
         {"SET_V", "256", "X", "3"},
         {"Wrong Card Number!"},
         false},
    };
    Connect();
    w->cmbCardNo->setText("1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearRequests();
        messages.shown.clear();
        w->StatusPanel(6)->setText(QString());
        SetTable({SetV(1), SetV(2), c.row, SetV(4), {}});
        RunBatch();

        const std::vector<fake::Request> requests = fake.Requests();
        if (!c.stops) {
            // Skipped after its message; the rows after it are sent.
            EXPECT_EQ(messages.texts(), c.refused);
            ExpectRequestCount(3);
            EXPECT_TRUE(w->BatchEndPending);
            EXPECT_NE(Panel(6), kSent);
            continue;
        }
        // The rows before it were sent, none after.
        ExpectRequestCount(2);
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(SetVValue(requests[0]), 1);
        EXPECT_EQ(SetVValue(requests[1]), 2);
        // The refusal's messages, then the stop box of an exception reply.
        QStringList expected = c.refused;
        expected << "Due to an incorrect function parameter in \n line 3 the remaining macro "
                    "programm will\nnot be send to the K306 module.";
        EXPECT_EQ(messages.texts(), expected);
        EXPECT_EQ(messages.shown.back().title, "");
        EXPECT_EQ(messages.shown.back().buttons, MsgButtons::Ok);
        // The refused row is the active, green one; the run is over.
        EXPECT_EQ(w->RowPosition, 3);
        EXPECT_EQ(w->Table->HighlightedRow, 3);
        EXPECT_EQ(Grid().cellBackColor(3, 1), kGreen);
        EXPECT_EQ(Grid().cellBackColor(1, 1), kWhite);
        EXPECT_FALSE(w->RunBatchInProc);
        EXPECT_FALSE(w->BatchEndPending);
        EXPECT_NE(Panel(6), kSent);
        ExpectRunOver();
    }
}

// Rows answered within their wait's first slice still let the window's
// events in while the run lasts: Abort, chosen while the run is under way,
// ends it there instead of after the last row.
TEST_F(BatchDownload, AbortEndsARunWhoseRowsAreAnsweredAtOnce) {
    Connect();
    constexpr std::size_t kRows = 3000;
    std::vector<QStringList> rows(kRows, SetV(7));
    rows.push_back({});
    SetTable(rows);
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (fake.Requests().size() >= 10 && !w->AbortFlag) w->mnu_Abort->trigger();
    });
    during.start();
    RunBatch();
    during.stop();
    EXPECT_TRUE(w->AbortFlag);
    w->mnu_Resume->trigger();
    EXPECT_GE(fake.Requests().size(), 10u);
    EXPECT_LT(fake.Requests().size(), kRows);
    // No row went out after the one Abort was chosen during.
    EXPECT_EQ(Panel(6),
              QStringLiteral("Batch run stopped at row %1: no reply.").arg(fake.Requests().size()));
    ExpectRunOver();
}

// The operator gives up on a silent controller: the run ends at that row,
// with no invalid-reply box and the row named in the status bar; the reply
// handler's closing steps still run for it.
TEST_F(BatchDownload, GivingUpOnASilentRowEndsTheRunAtThatRow) {
    struct Case {
        const char* what;
        int silentRow;
        // Arranges the give-up; the run then starts.
        std::function<void(QTimer& during)> arrange;
        QStringList shown;
    };
    const QString question = QStringLiteral(
        "The modbus response timeout setting of 50 milisecond(s) has elapsed.\n"
        "Do you like to abort the response?");
    const Case cases[] = {
        {"Yes to the time-out question",
         1,
         [&](QTimer&) {
             w->MBResponseTimeout = 50;
             fake.Push(fake::Behaviour::NoReply());
         },
         {question}},
        {"Abort",
         3,
         [&](QTimer& during) {
             fake.Push({});
             fake.Push({});
             fake.Push(fake::Behaviour::NoReply());
             QObject::connect(&during, &QTimer::timeout, [&] {
                 if (fake.Requests().size() == 3 && !w->AbortFlag) w->mnu_Abort->trigger();
             });
         },
         {}},
        // Abort chosen while the time-out question is open, after the reply
        // has come: the wait takes the reply, the run still ends there.
        {"Abort together with the reply arriving",
         2,
         [&](QTimer& during) {
             fake.Push({});
             fake.Push(fake::Behaviour::Gated());
             // Row 2's wait only is short, so that row 1's cannot time out
             // on a busy machine.
             QObject::connect(&during, &QTimer::timeout, [&] {
                 if (fake.Requests().size() == 2) w->MBResponseTimeout = 50;
             });
             messages.onShow = [&](const MessageRequest&) {
                 // The row's reply answers it while the question is open.
                 w->StatusPanel(4)->setText("");
                 fake.OpenGate();
                 PumpUntil([&] { return Panel(4) == "Send Status: Response Arrived"; });
                 w->mnu_Abort->trigger();
             };
         },
         {question}},
    };
    Connect();
    std::vector<QStringList> rows(20, SetV(7));
    rows.push_back({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t firstId = NextId();
        fake.ClearRequests();
        messages.shown.clear();
        w->MBResponseTimeout = 600000;
        SetTable(rows);
        QTimer during;
        during.setInterval(0);
        c.arrange(during);
        during.start();
        RunBatch();
        during.stop();
        messages.onShow = {};
        w->mnu_Resume->trigger();

        // No row after the silent one went out.
        ExpectRequestCount(static_cast<std::size_t>(c.silentRow));
        EXPECT_EQ(messages.texts(), c.shown);
        EXPECT_EQ(Panel(6),
                  QStringLiteral("Batch run stopped at row %1: no reply.").arg(c.silentRow));
        EXPECT_EQ(w->RowPosition, c.silentRow);
        EXPECT_EQ(w->Table->HighlightedRow, c.silentRow);
        EXPECT_EQ(Grid().cellBackColor(c.silentRow, 1), kGreen);
        EXPECT_FALSE(w->RunBatchInProc);
        EXPECT_FALSE(w->BatchEndPending);
        ExpectRunOver();
        // The silent row's request, with its own id, was closed like any
        // other: its reply row logged, the buttons ready.
        const uint16_t silentId = static_cast<uint16_t>(firstId + c.silentRow - 1);
        EXPECT_EQ(TransactionIdOf(fake.Requests().back()), silentId);
        EXPECT_TRUE(ReplyLogged(silentId));
        EXPECT_TRUE(ButtonsReady());
        EXPECT_EQ(CommandButtonsEnabled(), kAllEnabled);
    }

    // Outside a run, giving up on a reply brings no invalid-reply box
    // either, also right after a complete run (whose synchronous mode lasts
    // until the next read reply): panel 4 says no reply came.
    messages.shown.clear();
    w->MBResponseTimeout = 600000;
    SetTable({SetV(1), {}});
    RunBatch();
    ASSERT_EQ(Panel(6), kSent);
    ASSERT_TRUE(w->RunBatchInProc);

    w->MBResponseTimeout = 50;
    // The panel's Send, and the emergency stop, both after the complete run.
    fake.Push(fake::Behaviour::NoReply());
    ShowPanel("SET_V");
    w->Send_Button_Click();
    ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join("|").toStdString();
    EXPECT_EQ(messages.shown[0].title, "Modbus Response Timeout");
    EXPECT_EQ(Panel(4), "Send Status: No Response");

    messages.shown.clear();
    w->RunBatchInProc = true;
    fake.Push(fake::Behaviour::NoReply());
    w->FC16_Send(Fc16Request(0, 1, 8000, {0x0A0A}));
    ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join("|").toStdString();
    EXPECT_EQ(Panel(4), "Send Status: No Response");
}

// The connection ending while a row's reply is awaited ends that wait at
// once (a time-out question would come after 500 ms), and the run stops at
// the row: green, active and in view, the status naming it, nothing after it
// sent, no success reported.
TEST_F(BatchDownload, ALostConnectionEndsTheRowsWaitAtOnceAndTheRunStopsThere) {
    struct Case {
        const char* what;
        int lostRow;
        fake::Behaviour lost;
        // What the operator does once the row has gone out.
        std::function<void()> during;
    };
    const Case cases[] = {
        {"the controller closes the connection", 18, fake::Behaviour::Close(), {}},
        {"the operator disconnects", 5, fake::Behaviour::NoReply(),
         [&] { w->Toolbar1_ButtonClick(w->ToolbarButton(QStringLiteral("ConnectDisconnect"))); }},
    };
    std::vector<QStringList> rows;
    for (int i = 1; i <= 20; ++i) rows.push_back(SetV(i));
    rows.push_back({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Connect();
        fake.ClearRequests();
        messages.shown.clear();
        SetTable(rows);
        Grid().setTopRow(1);
        w->MBResponseTimeout = 500;
        for (int i = 1; i < c.lostRow; ++i) fake.Push({});
        fake.Push(c.lost);
        bool acted = false;
        QTimer during;
        during.setInterval(0);
        QObject::connect(&during, &QTimer::timeout, [&] {
            if (acted || !c.during || fake.Requests().size() < std::size_t(c.lostRow)) return;
            acted = true;
            c.during();
        });
        during.start();
        RunBatch();
        during.stop();

        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("|").toStdString();
        EXPECT_EQ(Panel(6),
                  QStringLiteral("Batch run stopped at row %1: connection lost.").arg(c.lostRow));
        ExpectRequestCount(static_cast<std::size_t>(c.lostRow));
        EXPECT_EQ(w->RowPosition, c.lostRow);
        EXPECT_EQ(w->Table->HighlightedRow, c.lostRow);
        EXPECT_EQ(Grid().cellBackColor(c.lostRow, 1), kGreen);
        EXPECT_EQ(Grid().row(), c.lostRow);
        EXPECT_TRUE(Grid().rowIsVisible(c.lostRow));
        EXPECT_FALSE(w->RunBatchInProc);
        EXPECT_FALSE(w->BatchEndPending);
        EXPECT_EQ(w->Winsock1State(), 0);
        ExpectRunOver();
    }
}

// A row's wait ends on its own reply only. A controller that dies or stops
// answering while a row is out, the operator reconnecting and sending, or
// the emergency stop's frames going out meanwhile (they carry the row's
// transaction id, which advances only with a handled reply): no other
// reply ends the row's wait, no row after it goes out, and the run does not
// report success.
TEST_F(BatchDownload, ARowsWaitIsEndedByNoOtherRequestsReply) {
    struct Case {
        const char* what;
        fake::Behaviour silent;  // the third row's
        // What the operator does while the third row waits.
        std::function<void()> during;
        // Requests the controller gets during the run, and the run's status.
        std::size_t requests;
        const char* status;
        QStringList shown;
    };
    const auto reconnectAndSend = [&] {
        w->Toolbar1_ButtonClick(w->ToolbarButton(QStringLiteral("ConnectDisconnect")));
        w->Toolbar1_ButtonClick(w->ToolbarButton(QStringLiteral("ConnectDisconnect")));
        w->Send_Button_Click();
    };
    const QString question = QStringLiteral(
        "The modbus response timeout setting of 500 milisecond(s) has elapsed.\n"
        "Do you like to abort the response?");
    const Case cases[] = {
        {"the controller dies",
         fake::Behaviour::Close(),
         {},
         3,
         "Batch run stopped at row 3: connection lost.",
         {}},
        {"the controller stops answering; reconnect and Send",
         fake::Behaviour::NoReply(),
         reconnectAndSend,
         3,
         "Batch run stopped at row 3: connection lost.",
         {}},
        {"the emergency stop",
         fake::Behaviour::NoReply(),
         [&] { w->cmdEmgStop->click(); },
         5,
         "Batch run stopped at row 3: no reply.",
         {question}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (w->Winsock1State() != 7) Connect();
        ShowPanel("SET_V");
        fake.ClearRequests();
        messages.shown.clear();
        SetTable({SetV(1), SetV(2), SetV(3), SetV(4), SetV(5), {}});
        w->MBResponseTimeout = 500;
        fake.Push({});
        fake.Push({});
        fake.Push(c.silent);
        bool acted = false;
        QTimer during;
        during.setInterval(0);
        QObject::connect(&during, &QTimer::timeout, [&] {
            if (acted || !c.during || fake.Requests().size() < 3) return;
            acted = true;
            c.during();
        });
        during.start();
        RunBatch();
        during.stop();

        EXPECT_EQ(messages.texts(), c.shown);
        EXPECT_EQ(Panel(6), c.status);
        EXPECT_NE(Panel(6), kSent);
        EXPECT_EQ(w->RowPosition, 3);
        ExpectRequestCount(c.requests);
        for (const fake::Request& r : fake.Requests()) {
            if (r.bytes.size() >= 21 && r.bytes[13] == 0x0A && r.bytes[14] == 0x48) {
                EXPECT_LE(SetVValue(r), 3);  // no row after the third
            }
        }
        ExpectRunOver();

        // Afterwards a panel Send goes out alone and is answered.
        if (w->Winsock1State() != 7) Connect();
        fake.ClearRequests();
        w->Send_Button_Click();
        ExpectRequestCount(1);
        ASSERT_FALSE(fake.Requests().empty());
        EXPECT_TRUE(ReplyLogged(TransactionIdOf(fake.Requests().front())));
        EXPECT_NE(Panel(6), kSent);
        w->mnu_Resume->trigger();
        if (w->cmdEmgStop->text() != "EMG Stop") w->cmdEmgStop->click();
    }
}

TEST_F(BatchDownload, TwoRunsInARowStartWithClearBlockState) {
    struct Case {
        const char* what;
        bool polling;
        std::vector<QStringList> first;
    };
    const QStringList empty;
    const Case cases[] = {
        {"a macro program open to the end", false, {Row("MP_CREATE", "MP1"), SetV(1), empty}},
        {"an interrupt routine over its limit",
         true,
         {Row("ISR_CREATE", "ISR1"), Row("RECTANGLE"), Row("RECTANGLE"), empty}},
        {"a complete run", true, {Row("MP_CREATE", "MP1"), SetV(1), Row("MP_CLOSE"), empty}},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.polling && w->TimerSwitchButton->text() == "Enable") PollingOn();
        SetTable(c.first);
        RunBatch();
        ExpectRunOver();

        // The second run: a block that the first run's state would break.
        messages.shown.clear();
        w->StatusPanel(6)->setText(QString());
        SetTable({Row("ISR_CREATE", "ISR1"), SetV(5), Row("ISR_CLOSE"), empty});
        const std::size_t sent = fake.Requests().size();
        RunBatch();
        EXPECT_TRUE(messages.shown.empty());
        ExpectRequestCount(sent + 3);
        EXPECT_EQ(Panel(6), kSent);
        ExpectRunOver();
        EXPECT_EQ(w->PollingFlag, c.polling);
        messages.shown.clear();
    }
}

// From a run's first row to its end the zeroing, "Current Values" and "Run
// Batch" are disabled, and pressed all the same they send nothing.
TEST_F(BatchDownload, ZeroingCurrentValuesAndRunBatchWaitForTheEndOfTheRun) {
    Connect();
    SetTable({SetV(1), SetV(2), SetV(3), {}});
    fake.Push(fake::Behaviour::Delay(800));
    const auto entries = [&] {
        return std::vector<bool>{w->LP_To_ZERO_Button->isEnabled(),
                                 w->EP_To_ZERO_Button->isEnabled(),
                                 w->CurrentValuesButton->isEnabled(), w->mnu_RunBatch->isEnabled(),
                                 w->ToolbarButton(QStringLiteral("RunBatch"))->isEnabled()};
    };
    ASSERT_EQ(entries(), std::vector<bool>(5, true));
    std::vector<bool> during;
    QTimer::singleShot(150, [&] {
        during = entries();
        w->LP_To_ZERO_Button_Click();
        w->EP_To_ZERO_Button_Click();
        w->CurrentValuesButton_Click();
        w->mnu_RunBatch_Click();
    });
    RunBatch();

    EXPECT_EQ(during, std::vector<bool>(5, false));
    // The rows, and nothing between them.
    ExpectRequestCount(3);
    for (std::size_t i = 0; i < fake.Requests().size(); ++i)
        EXPECT_EQ(SetVValue(fake.Requests()[i]), static_cast<int>(i) + 1);
    EXPECT_EQ(Panel(6), kSent);
    ExpectRunOver();
    EXPECT_EQ(entries(), std::vector<bool>(5, true));
    EXPECT_TRUE(messages.shown.empty());
}

// The emergency stop pressed while a row waits goes out with ids of its own;
// the controller's refusal of the row stops the run at that row, and the
// stop, which the controller accepted, shows no exception.
TEST_F(BatchDownload, ARowRefusedWhileTheEmergencyStopWaitsStopsTheRunThere) {
    Connect();
    SetTable({SetV(1), SetV(2), SetV(3), SetV(4), SetV(5), {}});
    fake::Behaviour refused = fake::Behaviour::Exception(4);
    refused.delayMs = 1000;
    fake.Push(refused);
    QTimer::singleShot(300, [&] { w->cmdEmgStop_Click(); });
    RunBatch();

    // Row 1, then STOP_SUDDENLY and VSTOP_SUDDENLY; no row after row 1.
    ExpectRequestCount(3);
    const std::vector<fake::Request> sent = fake.Requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(SetVValue(sent[0]), 1);
    EXPECT_EQ(ToQ(sent[1].bytes).mid(2), Hex("0000 000B 01 10 1F40 0002 04 0AB8 000F"));
    EXPECT_EQ(ToQ(sent[2].bytes).mid(2), Hex("0000 0009 01 10 1F40 0001 02 0ABA"));
    EXPECT_EQ((std::vector<uint16_t>{TransactionIdOf(sent[0]), TransactionIdOf(sent[1]),
                                     TransactionIdOf(sent[2])}),
              (std::vector<uint16_t>{1, 2, 3}));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[0].text.startsWith("SLAVE DEVICE FAILURE"))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(messages.shown[1].text,
              "Due to an incorrect function parameter in \n line 1 the remaining macro "
              "programm will\nnot be send to the K306 module.");
    EXPECT_EQ(w->RowPosition, 1);
    EXPECT_EQ(Grid().cellBackColor(1, 1), kGreen);
    EXPECT_NE(Panel(6), kSent);
    EXPECT_EQ(w->cmdEmgStop->text(), "Clear Stop");
    ExpectRunOver();
}

// The text a run ends with stays while polling goes on, until the
// operator's next request writes its response time there; the poll empties
// that one as after any request.
TEST_F(BatchDownload, TheTextARunEndsWithOutlastsThePollUntilTheNextRequestsResponseTime) {
    struct Case {
        const char* what;
        std::vector<QStringList> rows;
        std::optional<fake::Behaviour> firstRow;
        const char* text;
    };
    const Case cases[] = {
        {"given up on row 1",
         {SetV(1), SetV(2), {}},
         fake::Behaviour::NoReply(),
         "Batch run stopped at row 1: no reply."},
        {"complete", {SetV(1), SetV(2), {}}, std::nullopt, "MP sent successfully!"},
    };
    Connect();
    w->MBResponseTimeout = 300;
    ShowPanel("SET_V");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.ClearRequests();
        SetTable(c.rows);
        if (c.firstRow) fake.Push(*c.firstRow);
        messages.answers = {MsgAnswer::Yes};
        w->TextBox_TimeInterval->setText(QStringLiteral("200"));
        w->TimerSwitchButton_Click();
        RunBatch();
        ASSERT_EQ(Panel(6), c.text);
        const std::size_t before = fake.Requests().size();
        PumpFor(2000);
        EXPECT_GE(fake.Requests().size(), before + 3);  // polled meanwhile
        EXPECT_EQ(Panel(6), c.text);

        // The operator's next Send shows its own response time, and the
        // next poll empties the panel.
        w->Send_Button_Click();
        EXPECT_TRUE(Panel(6).startsWith("(FC16) Response Time:  ")) << Panel(6).toStdString();
        const std::size_t polls = RequestCount(3);
        EXPECT_TRUE(PumpUntil([&] { return Panel(6).isEmpty() && RequestCount(3) > polls; }))
            << Panel(6).toStdString();
        w->TimerSwitchButton_Click();
        ASSERT_EQ(w->TimerSwitchButton->text(), "Enable");
        messages.shown.clear();
    }
}

// The emergency stop pressed during a run pauses and resumes only the
// polling it found running: the run's pause lasts to its end.
TEST_F(BatchDownload, TheEmergencyStopDuringARunLeavesPollingPausedUntilTheRunEnds) {
    Connect();
    w->TextBox_TimeInterval->setText(QStringLiteral("20"));
    w->TimerSwitchButton_Click();
    SetTable({SetV(1), SetV(2), SetV(3), {}});
    fake.ClearRequests();
    // Row 1, the two stop frames, rows 2 and 3: the rows answered slowly
    // enough for polls to come in between them, were polling running.
    for (int ms : {300, 0, 0, 150, 150}) fake.Push(fake::Behaviour::Delay(ms));
    QTimer::singleShot(100, [&] { w->cmdEmgStop_Click(); });
    RunBatch();

    // The rows and the two stop frames; no position query among them.
    const std::vector<fake::Request> sent = fake.Requests();
    ASSERT_GE(sent.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(sent[i].functionCode(), 16) << i;
    EXPECT_EQ(Panel(6), kSent);
    // Polling goes on after the run.
    EXPECT_TRUE(w->CurrentPositionTimer->isActive());
    ASSERT_TRUE(PumpUntil([&] { return fake.Requests().back().functionCode() == 3; }));
    w->TimerSwitchButton_Click();
}
