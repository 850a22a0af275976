// Start-up of the main window from Param.log, its initial state and layout,
// and the shutdown that writes Param.log back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <functional>

#include "main_window/connect_form.h"
#include "main_window/main_window.h"
#include "param_log_records.h"
#include "platform/program.h"
#include "platform/twips.h"
#include "platform/visibility.h"
#include "platform/window_registry.h"
#include "scripted_messages.h"
#include "state/global_variables.h"
#include "state/settings_record.h"

namespace {

// Every test starts with no Param.log in the program folder, fresh default globals and the
// program-ending flag cleared, and TearDown clears the flag and the file again, so no test sees a
// record or an ending left by another. Tests check that `messages.shown` is still empty to show
// that no message box came up.
class StartAndShutdown : public ::testing::Test {
  protected:
    void SetUp() override {
        RemoveParamLog();
        Globals() = GlobalVariables{};
        ClearProgramEnding();
    }
    void TearDown() override {
        ClearProgramEnding();
        RemoveParamLog();
    }

    static QString ParamLog() { return QDir(ProgramFolder()).filePath("Param.log"); }
    static void RemoveParamLog() {
        ::unlink(QFile::encodeName(ParamLog()));  // a file, link or FIFO
        // `unlink` fails on a folder, so this second step removes the folder left by the "folder"
        // case. When nothing is left at the path it has no effect.
        QDir(ParamLog()).removeRecursively();
    }
    // Opening with WriteOnly truncates, so the bytes written are the whole file. An empty array
    // leaves an existing empty file, which is the "empty file" case.
    static void WriteParamLog(const QByteArray& bytes) {
        QFile f(ParamLog());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray ReadParamLog() {
        QFile f(ParamLog());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    ScriptedMessages messages;
};

}  // namespace

TEST_F(StartAndShutdown, NewConsoleShowsItsInitialStateAndSavesTheDefaultRecord) {
    {
        MotionControlProgrammTest w;
        // Constructing the window reads Param.log but does not create it. The file appears only
        // through the close further down.
        EXPECT_FALSE(QFileInfo::exists(ParamLog()));
        // Canonical paths are compared so that a symbolic link on the way to the program folder
        // does not make equal folders differ.
        EXPECT_EQ(QDir::current().canonicalPath(), QDir(ProgramFolder()).canonicalPath());
        w.show();
        EXPECT_TRUE(w.IsLoaded());

        // The host name and the local IP depend on the machine, so only the fixed pieces around
        // them are checked.
        EXPECT_TRUE(w.windowTitle().startsWith("Drivix - Client host name: "));
        EXPECT_TRUE(w.windowTitle().contains(";   IP: "));
        EXPECT_TRUE(w.windowTitle().endsWith(";        Remote Host IP:  DISCONNECTED"));
        EXPECT_EQ(w.TimerSwitchButton->text(), "Enable");
        EXPECT_EQ(w.TextBox_TimeInterval->text(), "1000");
        EXPECT_TRUE(w.TextBox_TimeInterval->isEnabled());
        EXPECT_FALSE(w.Timer1->isActive());
        EXPECT_FALSE(w.CurrentPositionTimer->isActive());
        EXPECT_FALSE(w.BackkColorTimer->isActive());

        // Disabled while disconnected, and the command buttons locked.
        EXPECT_FALSE(w.mnu_RunBatch->isEnabled());
        EXPECT_FALSE(w.ToolbarButton("RunBatch")->isEnabled());
        EXPECT_FALSE(w.cmdEmgStop->isEnabled());
        EXPECT_FALSE(w.mnu_ByEthernet->isEnabled());
        EXPECT_FALSE(w.mnu_Disconnect->isEnabled());
        EXPECT_TRUE(w.mnu_ByCOMport->menuAction()->isEnabled());
        EXPECT_FALSE(w.Panel->Send_Button->isEnabled());
        EXPECT_FALSE(w.mnu_SendCommand->isEnabled());
        for (QPushButton* b :
             {w.LP_To_ZERO_Button, w.EP_To_ZERO_Button, w.CurrentValuesButton, w.TimerSwitchButton})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(w.ToolbarButton("ConnectDisconnect")->isEnabled());
        EXPECT_EQ(w.ToolbarButton("ConnectDisconnect")->text(), "Connect");
        EXPECT_TRUE(w.mnu_Resume->isChecked());
        EXPECT_FALSE(w.mnu_Abort->isChecked());

        // These defaults differ from the values the signal tests set before connecting, which is
        // why those tests assign them explicitly.
        EXPECT_EQ(w.ConnectionTimeout, 1000);
        EXPECT_EQ(w.MBResponseTimeout, 5000);
        // No request logged, no reply handled. (That the first requests
        // after the first connect carry ids 1 and 2 and take row 1 of their
        // logs, the request-engine tests show on a new console.)
        for (const FlexGrid* log : {w.FC16_RequestFlexGrid, w.FC16_ResponseFlexGrid,
                                    w.FC3_RequestFlexGrid, w.FC3_ResponseFlexGrid}) {
            // Each log holds its header row and one empty data row, and no request has filled that
            // row yet.
            EXPECT_EQ(log->rows(), 2);
            EXPECT_EQ(log->textMatrix(1, 1), "");
        }
        EXPECT_FALSE(w.AbortFlag || w.PollingFlag || w.BatchEndPending || w.RunBatchInProc ||
                     w.ClickFlexFlag || w.BackColorFlag || w.ScrollBarActive);
        EXPECT_TRUE(w.PanelReadyFlag);
        EXPECT_TRUE(w.ShowInput);
        EXPECT_TRUE(w.UpdateFlexGrid);
        EXPECT_FALSE(w.Panel->PanelBoundToRow);
        EXPECT_EQ(w.RowPosition, 1);
        EXPECT_EQ(w.ColumnPosition, 1);
        // With no Param.log these defaults stand. They are the same values the "empty file" case
        // expects and that kDefaultRecord holds after exit.
        EXPECT_EQ(Globals().ServerIP, "192.168.0.16");
        EXPECT_EQ(Globals().GraphRanges(), (std::array<float, 6>{0, 3000, 0, 3000, 0, 2000}));
        EXPECT_FALSE(Globals().FirstPointPending);
        EXPECT_FALSE(Globals().DownloadBusy);

        // No command panel: the panel sheet and the card combo are hidden.
        EXPECT_FALSE(OwnVisible(w.InnerPicture));
        EXPECT_FALSE(OwnVisible(w.VScroll1));
        EXPECT_FALSE(OwnVisible(w.Panel->CardNo_ComboBox));

        // The connect dialog is loaded, unseen, with the address.
        ASSERT_TRUE(Forms::IsLoaded<ConnectForm>());
        ConnectForm& connect = Forms::Get<ConnectForm>();
        EXPECT_FALSE(OwnVisible(&connect));
        EXPECT_EQ(connect.ServeripText->text(), "192.168.0.16");
        EXPECT_EQ(connect.cmdConnectDisconnect->text(), "Connect");
        EXPECT_TRUE(connect.cmdConnectDisconnect->isEnabled());

        // The status bar.
        ASSERT_NE(w.StatusPanel(8), nullptr);
        // Panel 8 exists and panel 9 does not, so the bar has exactly eight panels. Only the
        // widths of panels 1 to 7 are fixed here.
        EXPECT_EQ(w.StatusPanel(9), nullptr);
        EXPECT_EQ(w.StatusPanel(2)->text(), "TCP/IP - Status: Disconnected");
        const int widths[] = {30, 200, 30, 200, 30, 200, 30};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(w.StatusPanel(i + 1)->width(), widths[i]) << i + 1;
        EXPECT_FALSE(w.StatusPanel(1)->pixmap().isNull());

        // Closing sets the ending flag and unloads the connect dialog. The record is compared only
        // after `w` is destroyed at the end of the block.
        w.close();
        EXPECT_TRUE(ProgramEnding());
        EXPECT_FALSE(Forms::IsLoaded<ConnectForm>());
        EXPECT_TRUE(messages.shown.empty());
    }
    EXPECT_EQ(ReadParamLog(), kDefaultRecord);
}

TEST_F(StartAndShutdown, LayoutAtLoad) {
    MotionControlProgrammTest w;
    w.show();
    const QRect combo = w.cboCmdStructure->geometry();
    const QRect tree = w.Command_TreeView->geometry();
    const QRect base = w.BasePicture->geometry();
    // QRect::bottom() is y + height − 1, so the tree at bottom() + 2 leaves one free pixel row
    // under the combo. For a combo height h, the tree starts at 66 + h.
    EXPECT_EQ(combo, QRect(3, 65, 230, combo.height()));
    EXPECT_EQ(tree, QRect(3, combo.bottom() + 2, 260, tree.height()));
    // The base picture starts 6 px right of the tree's last column, at x = 3 + 260 − 1 + 6 = 268.
    // Its height h + 1 + tree height makes its bottom row the tree's bottom row, 65 + h + tree
    // height.
    EXPECT_EQ(base, QRect(tree.right() + 6, 65, 300, combo.height() + 1 + tree.height()));
    EXPECT_EQ(base.height(), 430);
    EXPECT_EQ(w.InnerPicture->geometry(), w.BasePicture->contentsRect());
    EXPECT_EQ(w.BasePicture->scaleWidth(), 4000);
    EXPECT_EQ(w.BasePicture->scaleHeight(), 4990);
    EXPECT_EQ(w.PicturBoxTop, 0);
    EXPECT_EQ(w.PicturBoxLeft, 0);

    const int clientWidth = w.ClientArea->width();
    // SSTab1 begins 15 px below the tree and fills the whole client width down to the status bar's
    // top.
    const int top1 = tree.y() + tree.height() + 15;
    EXPECT_EQ(w.SSTab1->geometry(), QRect(0, top1, clientWidth, w.StatusBar1->y() - top1));
    // SSTab2 begins 5 px right of the base picture, shares its top and height, and reaches the
    // client's right edge.
    const int left2 = base.x() + base.width() + 5;
    EXPECT_EQ(w.SSTab2->geometry(), QRect(left2, base.y(), clientWidth - left2, base.height()));
    EXPECT_EQ(w.StatusBar1->geometry().bottom(), w.ClientArea->height() - 1);
    EXPECT_LE(w.Toolbar1->height(), 65);

    // The command table on its page.
    FlexGrid* table = w.Table->MSFlexGrid1;
    const int comboHeight = w.Panel->CardNo_ComboBox->height();
    // The table is inset 5 px on each side of its tab page and is 16 combo heights tall. Its rows
    // are one combo height each, as row 5 shows.
    EXPECT_EQ(table->geometry(),
              QRect(5, 5, w.SSTab2->currentWidget()->width() - 10, 16 * comboHeight));
    EXPECT_EQ(table->rows(), 30);
    EXPECT_EQ(table->cols(), 3);
    EXPECT_EQ(table->textMatrix(0, 1), "Function Name");
    EXPECT_EQ(table->textMatrix(0, 2), "Card No");
    // Widths set in twips are stored as whole pixels, so the expected value takes the same
    // twips→pixels→twips rounding instead of the raw twips.
    EXPECT_EQ(table->colWidthTwips(0), PixelsToTwips(TwipsToPixels(300)));
    EXPECT_EQ(table->colWidthTwips(1), PixelsToTwips(TwipsToPixels(2000)));
    EXPECT_EQ(table->colWidthTwips(2), PixelsToTwips(TwipsToPixels(700)));
    EXPECT_EQ(table->colAlignment(2), Qt::AlignCenter);
    EXPECT_EQ(table->rowHeight(5), comboHeight);
    // Row 0 is the header, so 30 rows give data rows numbered 1 to 29 in the fixed column.
    EXPECT_EQ(table->textMatrix(1, 0), "1");
    EXPECT_EQ(table->textMatrix(29, 0), "29");
    EXPECT_EQ(table->row(), 2);
    EXPECT_EQ(table->col(), 2);
    EXPECT_EQ(w.Table->HighlightedRow, 1);
    EXPECT_EQ(w.Table->HighlightedColCount, 2);
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{w.Table->Column1_FlexGrid, w.Table->rComboBox_FlexGrid,
                                         w.Table->writeComboBox_FlexGrid, w.Table->cmdFixedRow})
        EXPECT_FALSE(OwnVisible(hidden)) << hidden->objectName().toStdString();

    // The frame logs.
    struct Log {
        FlexGrid* grid;
        QStringList headers;
    };
    // The six shared columns are the Modbus/TCP frame header fields and the function code. Each
    // log then adds the fields of its own request or reply.
    const QStringList common = {"No.", "TxID", "PID", "Fld L.", "UID", "FC"};
    const Log logs[] = {
        {w.FC16_RequestFlexGrid, common + QStringList{"St. Addr.", "No.Reg.", "BC", "Reg. 1"}},
        {w.FC16_ResponseFlexGrid, common + QStringList{"St. Addr.", "No.Reg."}},
        {w.FC3_RequestFlexGrid, common + QStringList{"St. Addr.", "No.Reg."}},
        {w.FC3_ResponseFlexGrid, common + QStringList{"BC", "Reg. 1"}},
    };
    for (const Log& log : logs) {
        SCOPED_TRACE(log.grid->objectName().toStdString());
        EXPECT_EQ(log.grid->rows(), 2);
        // Both row heights take the same twips→pixels→twips rounding as the column widths above.
        EXPECT_EQ(log.grid->rowHeightTwips(0), PixelsToTwips(TwipsToPixels(250)));
        EXPECT_EQ(log.grid->rowHeightTwips(1), PixelsToTwips(TwipsToPixels(200)));
        for (int c = 0; c < log.headers.size(); ++c) {
            EXPECT_EQ(log.grid->textMatrix(0, c), log.headers[c]);
            EXPECT_EQ(log.grid->colAlignment(c), Qt::AlignCenter);
        }
    }
    EXPECT_EQ(w.FC3_ResponseFlexGrid->colWidthTwips(6), PixelsToTwips(TwipsToPixels(350)));
    EXPECT_EQ(w.FC3_ResponseFlexGrid->colWidthTwips(7), PixelsToTwips(TwipsToPixels(650)));
    EXPECT_EQ(w.FC16_RequestFlexGrid->colWidthTwips(9), PixelsToTwips(TwipsToPixels(600)));
}

TEST_F(StartAndShutdown, SettingsFilesAtStartAndExit) {
    struct Case {
        const char* name;
        std::optional<QByteArray> file;  // nullopt: no Param.log
        QString serverIP;
        std::array<float, 6> ranges;
        QByteArray afterExit;
    };
    const Case cases[] = {
        {"short file",
         QByteArray("10.0.0.7"),
         QStringLiteral("10.0.0.7") + QString(7, QChar(0)),
         {0, 0, 0, 0, 0, 0},
         QByteArray("10.0.0.7") + QByteArray(31, '\0')},
        {"longer file keeps its tail",
         Record("10.0.0.9       ", {1, 2, 3, 4, 5, 6}) + "TAIL\n",
         "10.0.0.9       ",
         {1, 2, 3, 4, 5, 6},
         Record("10.0.0.9       ", {1, 2, 3, 4, 5, 6}) + "TAIL\n"},
        {"blank address",
         Record(QByteArray(15, ' '), {0, 10, 0, 20, 0, 30}),
         QString(15, ' '),
         {0, 10, 0, 20, 0, 30},
         Record(QByteArray(15, ' '), {0, 10, 0, 20, 0, 30})},
        {"empty file", QByteArray(), "192.168.0.16", {0, 3000, 0, 3000, 0, 2000}, kDefaultRecord},
    };
    // Each case removes the file and clears the ending flag left by the previous case's close, so
    // the cases do not depend on one another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveParamLog();
        ClearProgramEnding();
        // A case without a file starts from an absent Param.log. All cases here supply one, and
        // the empty one is read like a missing file.
        if (c.file) WriteParamLog(*c.file);
        {
            MotionControlProgrammTest w;
            EXPECT_EQ(Globals().ServerIP, c.serverIP);
            EXPECT_EQ(Globals().GraphRanges(), c.ranges);
            w.show();
            // The dialog receives ServerIP as it is, including any NUL padding from a short file.
            EXPECT_EQ(Forms::Get<ConnectForm>().ServeripText->text(), c.serverIP);
            w.close();
        }
        // The longer file keeps its "TAIL\n" because exit overwrites only the leading record bytes
        // and does not truncate. A blank address is saved as 15 spaces and not replaced by the
        // default.
        EXPECT_EQ(ReadParamLog(), c.afterExit);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StartAndShutdown, UnreadableParamLogGivesDefaultsAndIsLeftAlone) {
    // None of these is read or written: the console starts with the
    // defaults, closes with code 0, and the name stays as it was.
    const QByteArray name = QFile::encodeName(ParamLog());
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<bool()> unchanged;
    };
    // Each case puts something at Param.log that is not a normal readable file of the expected
    // size. Its paired check confirms afterwards that exit left it exactly as made.
    const Case cases[] = {
        {"folder", [] { ASSERT_TRUE(QDir(ProgramFolder()).mkdir("Param.log")); },
         [] { return QFileInfo(ParamLog()).isDir(); }},
        {"link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", name), 0); },
         [] { return QFileInfo(ParamLog()).symLinkTarget() == "/dev/zero"; }},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(name, 0644), 0); },
         [] {
             struct stat st {};
             return ::lstat(QFile::encodeName(ParamLog()), &st) == 0 && S_ISFIFO(st.st_mode);
         }},
        {"100 MB file",
         [&] {
             WriteParamLog("10.0.0.7");
             // Truncating extends the 8-byte file to 100 MB with zeros. The check therefore reads
             // the address and the first zero byte after it.
             ASSERT_EQ(::truncate(name, 100'000'000), 0);
         },
         [] {
             QFile f(ParamLog());
             return f.size() == 100'000'000 && f.open(QIODevice::ReadOnly) &&
                    f.read(9) == QByteArray("10.0.0.7\0", 9);
         }},
        {"dangling link", [&] { ASSERT_EQ(::symlink("nowhere/Param.log", name), 0); },
         [] {
             // Besides the link still dangling, nothing may be created at its target, not even the
             // "nowhere" folder.
             return QFileInfo(ParamLog()).isSymLink() && !QFileInfo::exists(ParamLog()) &&
                    !QFileInfo::exists(QDir(ProgramFolder()).filePath("nowhere"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveParamLog();
        ClearProgramEnding();
        c.make();
        {
            MotionControlProgrammTest w;
            w.show();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(Globals().ServerIP, "192.168.0.16");
            EXPECT_EQ(Globals().GraphRanges(), (std::array<float, 6>{0, 3000, 0, 3000, 0, 2000}));
            // The close is queued so that it runs inside `exec`, and the loop's return value can
            // then be checked as 0.
            QTimer::singleShot(0, &w, [&w] { w.close(); });  // the write is skipped
            EXPECT_EQ(qApp->exec(), 0);
            EXPECT_TRUE(ProgramEnding());
        }
        EXPECT_TRUE(c.unchanged());
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(StartAndShutdown, RangesAreSavedRoundedHalfToEvenAndTheDialogsAddressAfterItsUnload) {
    {
        MotionControlProgrammTest w;
        w.show();
        // Saving rounds halves to even: 2.5→2, 3.5→4, −2.5→−2 and 0.5→0, while 255.5→256 and
        // 1000.4 rounds normally to 1000. The expected record below lists these values.
        Globals().SetGraphRanges({2.5f, 3.5f, -2.5f, 1000.4f, 0.5f, 255.5f});
        ConnectForm& dialog = Forms::Get<ConnectForm>();
        dialog.ServeripText->setText("255.255.255.255");
        Forms::Unload<ConnectForm>();  // copies the box into ServerIP
        EXPECT_EQ(Globals().ServerIP, "255.255.255.255");
        w.close();
    }
    EXPECT_EQ(ReadParamLog(), Record("255.255.255.255", {2, 4, -2, 1000, 0, 256}));
}

TEST_F(StartAndShutdown, AnAddressTypedIntoTheLoadedDialogIsNotSaved) {
    {
        MotionControlProgrammTest w;
        w.show();
        Forms::Get<ConnectForm>().ServeripText->setText("10.1.1.1");
        w.close();  // the dialog goes without its unload handler
    }
    // Without the unload step ServerIP keeps its default, so the record is the default one.
    EXPECT_EQ(ReadParamLog(), kDefaultRecord);
}

TEST_F(StartAndShutdown, ExitDuringAWaitSavesOnceAndEndsTheWait) {
    MotionControlProgrammTest w;
    w.show();
    // Exit fires 50 ms into the 10 s wait. TimeDelay then returns false, and a time under 3000 ms
    // shows that the wait ended early rather than running out.
    QTimer::singleShot(50, &w, [&w] { w.mnu_Exit->trigger(); });
    QElapsedTimer wall;
    wall.start();
    EXPECT_FALSE(w.TimeDelay(10000));
    EXPECT_LT(wall.elapsed(), 3000);
    EXPECT_TRUE(ProgramEnding());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ReadParamLog(), kDefaultRecord);

    // A second close (the toolbar's Exit, the close box) writes nothing again.
    Globals().ServerIP = "10.2.2.2";
    w.close();
    EXPECT_EQ(ReadParamLog(), kDefaultRecord);
}

TEST_F(StartAndShutdown, TheCloseBoxDuringAWaitEndsTheEventLoopWithCodeZero) {
    MotionControlProgrammTest w;
    w.show();
    bool waited = true;
    // The wait starts from inside the event loop, so the close box lands during it. `waited`
    // starts true so that only TimeDelay's own return can make it false.
    QTimer::singleShot(0, &w, [&] { waited = w.TimeDelay(10000); });
    QTimer::singleShot(100, &w, [&w] { w.close(); });
    QElapsedTimer wall;
    wall.start();
    // The close must end the loop that the pending wait runs under, with code 0 and not with some
    // other code.
    EXPECT_EQ(qApp->exec(), 0);
    EXPECT_FALSE(waited);
    EXPECT_LT(wall.elapsed(), 3000);
    EXPECT_EQ(ReadParamLog(), kDefaultRecord);
}

TEST_F(StartAndShutdown, TheToolbarExitHasTwoTrailingBlanks) {
    MotionControlProgrammTest w;
    w.show();
    QAction* exit = nullptr;
    for (QAction* a : w.Toolbar1->actions())
        if (a->text() == "Exit  ") exit = a;
    ASSERT_NE(exit, nullptr);

    exit->setText("Exit");  // any other caption does nothing
    exit->trigger();
    EXPECT_FALSE(ProgramEnding());
    // The wrongly captioned Exit neither starts the ending nor writes Param.log.
    EXPECT_FALSE(QFileInfo::exists(ParamLog()));

    exit->setText("Exit  ");
    exit->trigger();
    EXPECT_TRUE(ProgramEnding());
    EXPECT_EQ(ReadParamLog(), kDefaultRecord);
}

TEST_F(StartAndShutdown, AbortAndResumeAreARadioPair) {
    MotionControlProgrammTest w;
    w.show();
    // Each entry sets AbortFlag to match and unchecks the other, so exactly one of the pair stays
    // checked.
    w.mnu_Abort->trigger();
    EXPECT_TRUE(w.AbortFlag);
    EXPECT_TRUE(w.mnu_Abort->isChecked());
    EXPECT_FALSE(w.mnu_Resume->isChecked());
    w.mnu_Resume->trigger();
    EXPECT_FALSE(w.AbortFlag);
    EXPECT_TRUE(w.mnu_Resume->isChecked());
    EXPECT_FALSE(w.mnu_Abort->isChecked());
}

TEST(ByteToHex, TwoUpperCaseDigits) {
    // Each byte gives two digits, with a leading zero below 16 and upper-case A–F, so 171 becomes
    // "AB".
    const std::pair<uint8_t, const char*> cases[] = {
        {0, "00"}, {5, "05"}, {10, "0A"}, {15, "0F"}, {16, "10"}, {171, "AB"}, {255, "FF"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(MotionControlProgrammTest::ByteToHex(value), text);
}
