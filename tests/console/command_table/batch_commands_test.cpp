// Saving and opening batch files from the main window: the file dialogs and
// the replace question come from the scripted file-dialog service, the boxes
// from the scripted message service; the files are real, in a folder of
// their own.
#include "command_table/batch_commands.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "batch_file_bytes.h"
#include "main_window/main_window.h"
#include "platform/program.h"
#include "scripted_file_dialogs.h"
#include "scripted_messages.h"
#include "state/global_variables.h"

namespace {

// Highlight colours as the grid reports them. The active row's cells from column 1 on are kGreen
// and the other rows' cells are kWhite.
const QColor kGreen(0, 255, 0);
const QColor kWhite(255, 255, 255);

// A batch file at the format's limits, 32767 rows by 64 columns: the
// headers, the row numbers, a command and a card in every row, one more text
// in a column that moves along with the row, and a full last row.
constexpr int kLimitRows = 32767;
constexpr int kLimitColumns = 64;

// Gives the text of cell (r, c) in the limits file and is also used to check the opened table. Row
// 0 holds the headers, with "Var(c-2)" from column 3 on, so column 63 reads "Var61". Below the
// header, column 0 holds the row number. The moving text sits in column 3 + r % 61, which covers
// columns 3 to 63: row 5 gets "P5" in column 8, and row 61 gets "P61" in column 3. Row 32766
// instead fills every column from 3 on with "Lé" and the column number.
QString LimitCell(int r, int c) {
    if (r == 0) {
        if (c == 1) return QStringLiteral("Function Name");
        if (c == 2) return QStringLiteral("Card No");
        return c == 0 ? QString() : QStringLiteral("Var%1").arg(c - 2);
    }
    if (c == 0) return QString::number(r);
    if (c == 1) return QStringLiteral("SET_V");
    if (c == 2) return QStringLiteral("1");
    if (r == kLimitRows - 1) return QStringLiteral("L\u00E9%1").arg(c);
    return c == 3 + r % 61 ? QStringLiteral("P%1").arg(r) : QString();
}

// Writes the head with both counts, then every cell row by row: 32767 × 64 = 2,097,088 cells.
// toLatin1 keeps the é of the last row as one byte, the same single-byte form the round-trip test
// finds in a saved file.
QByteArray LimitFile() {
    QByteArray bytes = Head(kLimitRows, kLimitColumns);
    for (int r = 0; r < kLimitRows; ++r)
        for (int c = 0; c < kLimitColumns; ++c) bytes += Text(LimitCell(r, c).toLatin1());
    return bytes;
}

class BatchFiles : public ::testing::Test {
  protected:
    // Each test starts from default globals and a cleared program-end state, because a test that
    // ends the program would otherwise leave it ended for the next one. The window is built and
    // loaded only after the temporary folder is known to exist.
    void SetUp() override {
        Globals() = GlobalVariables{};
        ClearProgramEnding();
        ASSERT_TRUE(dir.isValid());
        w = std::make_unique<MotionControlProgrammTest>();
        w->Load();
    }
    // The window is destroyed first, then the program-end state is cleared again, so neither
    // outlives the test.
    void TearDown() override {
        w.reset();
        ClearProgramEnding();
    }

    FlexGrid& Grid() { return *w->Table->MSFlexGrid1; }
    // Returns the full path of a name inside this test's own temporary folder. The scripted
    // dialogs hand such paths back as the operator's choice.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Everything of the table an open may change: counts, texts, colours,
    // alignments, widths, the active cell and the highlight.
    QStringList TableState() {
        // Starts from Cells(), so the counts and texts come first. Colours become their "#rrggbb"
        // names and alignments become numbers, so a single list comparison covers the whole table.
        QStringList state = Cells();
        for (int r = 0; r < Grid().rows(); ++r)
            for (int c = 0; c < Grid().cols(); ++c)
                state << Grid().cellBackColor(r, c).name()
                      << QString::number(Grid().cellAlignment(r, c));
        for (int c = 0; c < Grid().cols(); ++c) state << QString::number(Grid().columnWidth(c));
        // Records the window's active row and column, the table's highlight record and the grid's
        // own current cell, because an open may move any of them.
        state << QString::number(w->RowPosition) << QString::number(w->ColumnPosition)
              << QString::number(w->Table->HighlightedRow)
              << QString::number(w->Table->HighlightedColCount) << QString::number(Grid().row())
              << QString::number(Grid().col());
        return state;
    }

    // Every cell's text and the table's counts.
    QStringList Cells() {
        // The two counts lead the list, so tables of different shapes never compare equal even
        // when their texts happen to line up.
        QStringList cells{QString::number(Grid().rows()), QString::number(Grid().cols())};
        for (int r = 0; r < Grid().rows(); ++r)
            for (int c = 0; c < Grid().cols(); ++c) cells << Grid().textMatrix(r, c);
        return cells;
    }

    // Queues the name the next save dialog will return, then fires the menu entry as the operator
    // would. An empty name stands for Cancel, and names queued together are handed out in order,
    // as the replace test relies on.
    void Save(const QString& name) {
        dialogs.names.push_back(name);
        w->mnu_SaveBatch->trigger();
    }
    // Finds a toolbar action by its caption, or returns nullptr when no action carries it.
    QAction* ToolbarAction(const char* caption) {
        for (QAction* a : w->Toolbar1->actions())
            if (a->text() == QLatin1String(caption)) return a;
        return nullptr;
    }
    // Works like Save, but for the open dialog and the Open Batch menu entry.
    void Open(const QString& name) {
        dialogs.names.push_back(name);
        w->mnu_OpenBatch->trigger();
    }

    // Every file the tests write lives in this folder, which is removed together with the fixture.
    QTemporaryDir dir;
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    // Reset in TearDown, before the other members are destroyed.
    std::unique_ptr<MotionControlProgrammTest> w;
};

}  // namespace

// A new window's table has 30 rows and 3 columns. A name with no extension gets ".dat", and a
// tab-separated ".xls" copy is written beside it.
TEST_F(BatchFiles, AFreshTableIsSavedByteForByteAsProgDatAndProgXls) {
    Save(Path("prog"));

    ASSERT_EQ(dialogs.shown.size(), 1u);
    const ScriptedFileDialogs::Shown& shown = dialogs.shown[0];
    EXPECT_EQ(shown.kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(shown.request.title, "Save Marco Program as ...");
    EXPECT_EQ(shown.request.filter, "Dat Files (*.dat)|*.dat");
    EXPECT_EQ(shown.request.defaultExtension, "dat");
    EXPECT_EQ(shown.request.folder, ProgramFolder());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(dialogs.replaceQuestions.empty());
    // Exactly these two files exist, so no temporary file is left behind.
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"prog.dat", "prog.xls"}));

    // 30 rows of 3 cells: the headers, then the row numbers.
    QByteArray dat = Head(30, 3) + Text("") + Text("Function Name") + Text("Card No");
    // Each row of the copy ends with a tab after its last cell, then CRLF.
    QByteArray xls = "\tFunction Name\tCard No\t\r\n";
    for (int r = 1; r < 30; ++r) {
        dat += Text(QByteArray::number(r)) + Text("") + Text("");
        xls += QByteArray::number(r) + "\t\t\t\r\n";
    }
    const QByteArray saved = ReadAll(Path("prog.dat"));
    // The 470 bytes break down as 41 bytes of head, then 90 cells, each with a four-byte length
    // (360 bytes), plus their text: 13 + 7 bytes for the headers and 9 one-digit plus 20 two-digit
    // row numbers (49 bytes).
    EXPECT_EQ(saved.size(), 470);
    // The first 45 bytes (the head plus the empty corner cell's length) are spelled out literally,
    // so the format is checked without relying on the Head() helper.
    EXPECT_EQ(saved.left(45), QByteArray::fromHex("0B000000") +
                                  "Total Rows:" + QByteArray::fromHex("1E0000000E000000") +
                                  "Total Columns:" + QByteArray::fromHex("0300000000000000"));
    EXPECT_EQ(saved, dat);
    EXPECT_EQ(ReadAll(Path("prog.xls")), xls);
    // Saving changes nothing in the table.
    EXPECT_EQ(Grid().rows(), 30);
    EXPECT_EQ(w->RowPosition, 1);
}

// Only an exact lowercase ".dat" ending is accepted. Upper case, mixed case, another extension, a
// second extension and a bare dot each get the same box, and nothing is written.
TEST_F(BatchFiles, ANameWithAnotherExtensionIsRefusedAndCancelWritesNothing) {
    const char* const refused[] = {"prog.DAT", "prog.Dat", "prog.txt", "prog.dat.bak", "prog."};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        messages.shown.clear();
        Save(Path(name));
        ASSERT_EQ(messages.shown.size(), 1u);
        const MessageRequest& box = messages.shown[0];
        EXPECT_EQ(box.text,
                  "Invalid file extension!\r\nOnly '.dat'- extension is allowed.\r\n"
                  "File has not been saved!");
        EXPECT_EQ(box.title, "Invalid Extension Name");
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
    }

    messages.shown.clear();
    // An empty name from the dialog is the operator's Cancel: no box appears and no file is
    // written.
    Save(QString());  // Cancel
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
}

TEST_F(BatchFiles, AnExistingDatFileIsReplacedOnlyAfterTheOperatorAgrees) {
    WriteAll(Path("prog.dat"), "old table");
    WriteAll(Path("prog.xls"), "old copy");

    // No: back to the dialog, which is then cancelled.
    dialogs.replaceAnswers = {false};
    // The first name meets the existing prog.dat and the scripted No. The save dialog then comes
    // back and takes the second, empty name, which cancels.
    dialogs.names = {Path("prog"), QString()};
    w->SaveMacroTable();
    EXPECT_EQ(dialogs.shown.size(), 2u);
    // The question names the full ".dat" path and carries the save dialog's title.
    EXPECT_EQ(dialogs.replaceQuestions, std::vector<QString>{Path("prog.dat")});
    EXPECT_EQ(dialogs.replaceTitles, std::vector<QString>{"Save Marco Program as ..."});
    EXPECT_EQ(ReadAll(Path("prog.dat")), "old table");
    EXPECT_EQ(ReadAll(Path("prog.xls")), "old copy");

    // Yes: both files replaced.
    Save(Path("prog.dat"));
    // A name given with its extension asks the question again, and after it both the ".dat" and
    // the ".xls" are rewritten.
    EXPECT_EQ(dialogs.replaceQuestions.size(), 2u);
    EXPECT_EQ(ReadAll(Path("prog.dat")).size(), 470);
    EXPECT_TRUE(ReadAll(Path("prog.xls")).startsWith("\tFunction Name\tCard No\t\r\n"));

    // A ".xls" copy alone is replaced without a question.
    WriteAll(Path("other.xls"), "old copy");
    // Only an existing ".dat" brings the question. The count stays at two although other.xls
    // already existed.
    Save(Path("other"));
    EXPECT_EQ(dialogs.replaceQuestions.size(), 2u);
    EXPECT_TRUE(ReadAll(Path("other.xls")).startsWith("\tFunction Name\tCard No\t\r\n"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BatchFiles, AFailedSaveShowsTheSystemsReasonAndKeepsTheOldFile) {
    WriteAll(Path("prog.dat"), "the old table");
    // The file-size limit stops the write half-way, also for root.
    rlimit saved{};
    // The current limit is kept so it can be put back after the save.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, going over the size limit makes the write fail with "File too large"
    // instead of ending the test process.
    const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 100 bytes is below the 470 bytes a fresh table needs, so the write is cut off part-way.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and the signal handler are restored right after the save, before any ASSERT could
    // leave the test with them still in force.
    Save(Path("prog.dat"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldSignal);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Could not write " + Path("prog.dat") + "!\r\nFile too large");
    EXPECT_EQ(messages.shown[0].title, "");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
    // The old contents survive, and neither an ".xls" nor any other file appears.
    EXPECT_EQ(ReadAll(Path("prog.dat")), "the old table");
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"prog.dat"});
}

TEST_F(BatchFiles, ASaveGoesThroughLinksToTheirFileButNeverReplacesAPipe) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // name, what it names
        const char* pipe;                                        // a pipe of that name, or none
        const char* failed;  // the file the failure box names, or none
        const char* table;   // where the ".dat" bytes land, or none
        const char* copy;    // where the ".xls" copy lands, or none
        QStringList entries;
    };
    // Each case gets a folder of its own. Link targets are bare names, so they resolve inside that
    // folder.
    const Case cases[] = {
        {".dat is a link to a pipe",
         {{"prog.dat", "pipe"}},
         "pipe",
         "prog.dat",
         nullptr,
         nullptr,
         {"pipe", "prog.dat"}},
        {".xls is a link to a pipe",
         {{"prog.xls", "pipe"}},
         "pipe",
         "prog.xls",
         "prog.dat",
         nullptr,
         {"pipe", "prog.dat", "prog.xls"}},
        {".dat is a chain of links",
         {{"prog.dat", "mid.dat"}, {"mid.dat", "end.dat"}},
         nullptr,
         nullptr,
         "end.dat",
         "prog.xls",
         {"end.dat", "mid.dat", "prog.dat", "prog.xls"}},
        {".xls is a chain of links",
         {{"prog.xls", "mid.xls"}, {"mid.xls", "end.xls"}},
         nullptr,
         nullptr,
         "prog.dat",
         "end.xls",
         {"end.xls", "mid.xls", "prog.dat", "prog.xls"}},
        {".dat is a chain of links to a pipe",
         {{"prog.dat", "mid.dat"}, {"mid.dat", "pipe"}},
         "pipe",
         "prog.dat",
         nullptr,
         nullptr,
         {"mid.dat", "pipe", "prog.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const auto at = [&](const char* name) { return QDir(folder.path()).filePath(name); };
        if (c.pipe) {
            // Creates a named pipe readable and writable by the owner. A save that reaches it
            // fails with "Operation not supported", and the pipe stays a pipe.
            ASSERT_EQ(::mkfifo(QFile::encodeName(at(c.pipe)).constData(), 0600), 0);
        }
        for (const auto& [name, target] : c.links) ASSERT_TRUE(QFile::link(target, at(name)));
        messages.shown.clear();

        Save(at("prog"));

        if (c.failed) {
            EXPECT_EQ(messages.shown.size(), 1u);
            if (!messages.shown.empty()) {
                EXPECT_EQ(messages.shown[0].text,
                          "Could not write " + at(c.failed) + "!\r\nOperation not supported");
                EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
            }
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
        if (c.pipe) {
            struct stat info {};
            EXPECT_EQ(::lstat(QFile::encodeName(at(c.pipe)).constData(), &info), 0);
            EXPECT_TRUE(S_ISFIFO(info.st_mode));
        }
        // symLinkTarget gives an absolute path, hence the comparison with at(target). Every link
        // must still be a link afterwards, not replaced by a regular file.
        for (const auto& [name, target] : c.links)
            EXPECT_EQ(QFileInfo(at(name)).symLinkTarget(), at(target)) << name;
        if (c.table) {
            // A successful ".dat" write, wherever the links lead it, holds the fresh table's 470
            // bytes.
            EXPECT_EQ(ReadAll(at(c.table)).size(), 470);
        }
        if (c.copy) {
            EXPECT_TRUE(ReadAll(at(c.copy)).startsWith("\tFunction Name\tCard No\t\r\n"));
        }
        // The exact listing shows that nothing was created beside a link or pipe. When the ".xls"
        // leads to a pipe, the ".dat" is still written before the copy fails.
        EXPECT_EQ(FolderEntries(folder.path()), c.entries);
    }
}

TEST_F(BatchFiles, SaveThenOpenGivesTheTableBackWithRowOneActive) {
    // 12 columns, 33 rows, a Latin-1 letter.
    w->CreateNewColumn(12);
    // With the columns made above, the rows grow to 33 and RowIndexNumberDisplay fills column 0
    // with their numbers.
    Grid().setRows(33);
    w->RowIndexNumberDisplay();
    const QStringList row5 = {"SET_V", "2", "XY", "1000"};
    for (int c = 0; c < row5.size(); ++c) Grid().setTextMatrix(5, c + 1, row5[c]);
    Grid().setTextMatrix(7, 1, QStringLiteral("MP_CREATE"));
    // The é is saved as the single byte 0xE9 in both the batch file and the copy.
    Grid().setTextMatrix(7, 11, QString(QChar(0xE9)));  // é
    // Row 7 is active and green before the save, so the open has to move the highlight away from
    // it.
    w->RowPosition = 7;
    w->HighlightActiveRow();
    const QStringList before = Cells();

    Save(Path("prog"));
    const QByteArray dat = ReadAll(Path("prog.dat"));
    EXPECT_TRUE(dat.contains(Text("\xE9")));
    EXPECT_TRUE(ReadAll(Path("prog.xls")).contains("\t\xE9\t"));

    // Something else in the table, then the file back.
    w->mnu_DeleteTableContent_Click();
    // The cleared table is reshaped to 40 rows by 3 columns with a text of its own, so every cell
    // and both counts afterwards must come from the file.
    Grid().setCols(3);
    Grid().setRows(40);
    Grid().setTextMatrix(3, 1, QStringLiteral("SET_A"));
    Open(Path("prog.dat"));

    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_EQ(dialogs.shown[1].request.title, "Open Macro Program");
    EXPECT_EQ(dialogs.shown[1].request.filter, "Dat Files (*.dat)|*.dat");
    EXPECT_EQ(dialogs.shown[1].request.folder, ProgramFolder());
    EXPECT_TRUE(messages.shown.empty());

    // Equal to the snapshot, including the 33 rows and 12 columns.
    EXPECT_EQ(Cells(), before);  // no row added
    EXPECT_EQ(Grid().textMatrix(7, 11), QString(QChar(0xE9)));
    // The header texts come back as saved: "Var1" in column 3 through "Var9" in column 11.
    EXPECT_EQ(Grid().textMatrix(0, 3), "Var1");
    EXPECT_EQ(Grid().textMatrix(0, 11), "Var9");
    for (int c = 3; c < 12; ++c) {
        EXPECT_EQ(Grid().columnWidth(c), 53) << c;  // 800 twips at 15 twips a pixel
        EXPECT_EQ(Grid().colAlignment(c), Qt::AlignCenter) << c;
    }
    // 2000 / 15 = 133.3 gives 133 and 700 / 15 = 46.7 gives 47, so widths are rounded, not
    // truncated.
    EXPECT_EQ(Grid().columnWidth(1), 133);  // 2000 twips
    EXPECT_EQ(Grid().columnWidth(2), 47);   // 700 twips
    // After the open the first data row is active at column 2, in both the window's record and the
    // grid's current cell.
    EXPECT_EQ(w->RowPosition, 1);
    EXPECT_EQ(w->ColumnPosition, 2);
    EXPECT_EQ(w->Table->HighlightedRow, 1);
    EXPECT_EQ(Grid().row(), 1);
    EXPECT_EQ(Grid().col(), 2);
    // Row 1 is green from column 1 on. Row 7, green before the save, is white again.
    for (int c = 1; c < 12; ++c) {
        EXPECT_EQ(Grid().cellBackColor(1, c), kGreen) << c;
        EXPECT_EQ(Grid().cellBackColor(7, c), kWhite) << c;
    }
}

TEST_F(BatchFiles, AFileThatIsNoBatchFileLeavesTheTableAsItWas) {
    // A minimal valid file: 2 rows by 3 columns, the header row and one SET_V row. Its head takes
    // 41 bytes and its first cell 4 more, which is where the cases below cut with mid(41) and
    // mid(45).
    const QByteArray good = Head(2, 3) + Text("") + Text("Function Name") + Text("Card No") +
                            Text("1") + Text("SET_V") + Text("1");
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // 2 rows and 32767 rows open (the latter in the limits test), while 1 and 32768 rows are
    // refused. 3 and 64 columns open, while 2 and 65 are refused. Negative counts, lengths below
    // zero and lengths running past the end are refused too.
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"truncated inside a count", good.left(17)},
        {"truncated inside the last cell", good.chopped(1)},
        {"negative row count", Head(-1, 3)},
        {"huge row count", Head(0x7FFFFFFF, 3) + good.mid(41)},
        {"one row", Head(1, 3) + Text("") + Text("Function Name") + Text("Card No")},
        {"32768 rows", Head(32768, 3) + good.mid(41)},
        {"two columns", Head(2, 2) + Text("") + Text("a") + Text("1") + Text("b")},
        {"65 columns", Head(2, 65) + good.mid(41)},
        {"negative column count", Head(2, -3) + good.mid(41)},
        {"cell length past the end", Head(2, 3) + Text("") + Text("Function Name") +
                                         Text("Card No") + Text("1") + Text("SET_V") + Int32LE(3) +
                                         "1"},
        {"negative cell length", Head(2, 3) + Int32LE(-1) + good.mid(45)},
        {"label length past the end", Int32LE(1000) + "Total Rows:"},
    };
    // An edited table with row 4 active and green, which each refused file must leave untouched.
    Grid().setTextMatrix(4, 1, QStringLiteral("SET_V"));
    w->RowPosition = 4;
    w->ColumnPosition = 3;
    w->HighlightActiveRow();
    const QStringList before = Cells();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        // The same file is overwritten for every case.
        WriteAll(Path("bad.dat"), c.bytes);
        Open(Path("bad.dat"));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "The file is not a valid batch file!");
        EXPECT_EQ(messages.shown[0].title, "");
        EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
        // Texts, counts, the active row and its highlight all stay as they were.
        EXPECT_EQ(Cells(), before);
        EXPECT_EQ(w->RowPosition, 4);
        EXPECT_EQ(Grid().cellBackColor(4, 1), kGreen);
    }

    // The good file is read; bytes behind its last cell are ignored.
    messages.shown.clear();
    // Bytes after the last cell are never read, so the good file with a tail still opens.
    WriteAll(Path("good.dat"), good + "trailing");
    Open(Path("good.dat"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Grid().rows(), 2);
    EXPECT_EQ(Grid().cols(), 3);
    EXPECT_EQ(Grid().textMatrix(1, 1), "SET_V");
}

TEST_F(BatchFiles, OpeningNothingOrAFileThatCannotBeOpenedChangesNothing) {
    const QStringList before = Cells();
    Open(QString());  // Cancel
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Cells(), before);

    // A file that cannot be opened is reported with its path and the system's reason, here that it
    // does not exist.
    Open(Path("missing.dat"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Could not open " + Path("missing.dat") + "!\r\nNo such file or directory");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(Cells(), before);

    // A folder is no batch file.
    messages.shown.clear();
    // A folder named like a batch file gets the invalid-file box, not the could-not-open one.
    ASSERT_TRUE(QDir().mkdir(Path("folder.dat")));
    Open(Path("folder.dat"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The file is not a valid batch file!");
    EXPECT_EQ(Cells(), before);
}

// The toolbar buttons are found by their captions and go through the same scripted dialogs as the
// menu entries.
TEST_F(BatchFiles, TheToolbarButtonsOpenAndSaveToo) {
    dialogs.names = {Path("tool")};
    w->Toolbar1_ButtonClick(ToolbarAction("Save Batch"));
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"tool.dat", "tool.xls"}));

    Grid().setTextMatrix(2, 1, QStringLiteral("SET_V"));
    dialogs.names = {Path("tool.dat")};
    w->Toolbar1_ButtonClick(ToolbarAction("Open Batch"));
    // The SET_V typed after the save is gone, so the open replaced the table with the contents of
    // tool.dat.
    EXPECT_EQ(Grid().textMatrix(2, 1), "");
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(BatchFiles, AFileAtTheLimitsOpensIntoTheRightTableWhileEventsAreServed) {
    WriteAll(Path("limits.dat"), LimitFile());
    // What a timer that is due at once sees of the open.
    int rowsMeanwhile = -1;
    QString dialogTitle;
    QString dialogLabel;
    bool dialogShown = false;
    bool dialogModal = false;
    QWidget* dialogParent = nullptr;
    // A zero-delay timer fires only when events are processed. Its running before Open returns
    // therefore shows that the open serves events while it reads.
    QTimer::singleShot(0, [&] {
        rowsMeanwhile = Grid().rows();
        if (auto* dialog = w->findChild<QProgressDialog*>()) {
            dialogTitle = dialog->windowTitle();
            dialogLabel = dialog->labelText();
            dialogShown = dialog->isVisible();
            dialogModal = dialog->windowModality() == Qt::WindowModal;
            dialogParent = dialog->parentWidget();
        }
    });
    Open(Path("limits.dat"));

    // The timer ran during the open, while the table was still the old one,
    // and the progress dialog was up over the window.
    EXPECT_EQ(rowsMeanwhile, 30);
    EXPECT_EQ(dialogTitle, "Open Macro Program");
    EXPECT_EQ(dialogLabel, "Reading the batch file ...");
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(dialogModal);
    EXPECT_EQ(dialogParent, w.get());
    // Once the open ends, the dialog is gone from the window's children, not merely hidden.
    EXPECT_EQ(w->findChild<QProgressDialog*>(), nullptr);
    EXPECT_TRUE(messages.shown.empty());

    ASSERT_EQ(Grid().rows(), 32767);
    ASSERT_EQ(Grid().cols(), 64);
    // Uses ADD_FAILURE for each differing cell instead of two million EXPECTs, and each failure
    // names its cell.
    for (int r = 0; r < 32767; ++r)
        for (int c = 0; c < 64; ++c)
            if (Grid().textMatrix(r, c) != LimitCell(r, c))
                ADD_FAILURE() << "cell " << r << ", " << c;
    EXPECT_EQ(Grid().textMatrix(32766, 63), QStringLiteral("L\u00E963"));
    EXPECT_EQ(Grid().textMatrix(0, 63), "Var61");
    // Laid out as after every open.
    EXPECT_EQ(Grid().columnWidth(0), 20);  // 300 twips at 15 twips a pixel
    EXPECT_EQ(Grid().columnWidth(1), 133);
    EXPECT_EQ(Grid().columnWidth(2), 47);
    for (int c = 3; c < 64; ++c) {
        EXPECT_EQ(Grid().columnWidth(c), 53) << c;
        EXPECT_EQ(Grid().colAlignment(c), Qt::AlignCenter) << c;
    }
    // The row numbers in column 0 are centred, down to the last row.
    EXPECT_EQ(Grid().cellAlignment(32766, 0), Qt::AlignCenter);
    for (int c = 1; c < 64; ++c) {
        EXPECT_EQ(Grid().cellBackColor(1, c), kGreen) << c;
        EXPECT_EQ(Grid().cellBackColor(2, c), kWhite) << c;
        // Only row 1 is highlighted. Rows 2 and 32766 stay white.
        EXPECT_EQ(Grid().cellBackColor(32766, c), kWhite) << c;
    }
    EXPECT_EQ(w->RowPosition, 1);
    EXPECT_EQ(w->ColumnPosition, 2);
    EXPECT_EQ(w->Table->HighlightedRow, 1);
    EXPECT_EQ(Grid().row(), 1);
    EXPECT_EQ(Grid().col(), 2);
}

TEST_F(BatchFiles, CancellingALargeOpenOrTheProgramsEndLeavesTheTableAsItWas) {
    WriteAll(Path("limits.dat"), LimitFile());
    struct Case {
        const char* what;
        std::function<void(QProgressDialog&)> stop;
    };
    // There are two ways to stop the open while its progress dialog is up: a click on the dialog's
    // Cancel button, the first push button among its children, or the program's end.
    const Case cases[] = {
        {"Cancel",
         [](QProgressDialog& dialog) {
             QPushButton* cancel = dialog.findChild<QPushButton*>();
             ASSERT_NE(cancel, nullptr);
             EXPECT_EQ(cancel->text(), "Cancel");
             QTest::mouseClick(cancel, Qt::LeftButton);
         }},
        {"the program ends", [](QProgressDialog&) { EndProgram(); }},
    };
    // A table of the operator's: 12 columns, 33 rows, row 7 active.
    w->CreateNewColumn(12);
    Grid().setRows(33);
    w->RowIndexNumberDisplay();
    Grid().setTextMatrix(5, 1, QStringLiteral("SET_V"));
    Grid().setTextMatrix(7, 1, QStringLiteral("MP_CREATE"));
    w->RowPosition = 7;
    w->ColumnPosition = 3;
    w->HighlightActiveRow();
    // Snapshots the whole state, colours, widths and positions included, as the reference that
    // each stopped open must leave.
    const QStringList before = TableState();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The "program ends" case leaves the ending flag set. Clearing it before each case keeps
        // one case from stopping the next at once.
        ClearProgramEnding();
        bool stopped = false;
        // The timer acts only once the progress dialog exists. The stopped flag shows that the
        // stop really happened during the open.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = w->findChild<QProgressDialog*>()) {
                c.stop(*dialog);
                stopped = true;
            }
        });
        Open(Path("limits.dat"));
        EXPECT_TRUE(stopped);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(w->findChild<QProgressDialog*>(), nullptr);
        // A stopped open shows no box, removes its dialog and keeps every part of the table,
        // including row 7's highlight.
        EXPECT_EQ(TableState(), before);
        EXPECT_EQ(Grid().cellBackColor(7, 11), kGreen);
    }
}
