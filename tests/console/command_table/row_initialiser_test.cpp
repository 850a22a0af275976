// A command name entered in a command-table row: the row's columns, default
// texts and the panel bound to it, on the main window's real grid and panel.
#include "command_table/row_initialiser.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <vector>

#include "command_table/command_table.h"
#include "command_table/panel_table_sync.h"
#include "encoding/command_catalogue.h"
#include "panel_window_fixture.h"

namespace {

// A row entered before the row under test: its row, command name and, when
// given, the texts of columns 2 onwards written over the defaults.
struct Prior {
    // Row index into the grid; row 0 is the header row, so entered rows start at 1.
    int row;
    const char* name;
    // Left empty, the row keeps the defaults it was given when it was entered. Otherwise entry k
    // overwrites column 2 + k, so {"1", "", "", "7"} writes columns 2 to 5.
    std::vector<const char*> cells = {};
};

// Runs each test on the fixture's real grid and panel. The helpers below read the live grid, so
// each check sees the grid exactly as InitialiseCommandRow and HighlightActiveRow leave it.
class RowInitialiserTest : public PanelWindow {
  protected:
    FlexGrid& Grid() { return *W().Table->MSFlexGrid1; }

    // What the cell editor does for a pick in the command-name combo: the
    // name into column 1 of the active row, the row laid out, then painted.
    void Enter(int row, const QString& name) {
        // InitialiseCommandRow takes only the name, so the row it lays out is the one made active
        // here. Setting RowPosition after the call would lay out whichever row was active before.
        W().RowPosition = static_cast<int16_t>(row);
        Grid().setTextMatrix(row, 1, name);
        // Column 1 already holds the name when the row is initialised, the same order the cell
        // editor uses.
        W().InitialiseCommandRow(name);
        W().HighlightActiveRow();
    }
    // Enters the rows in the order given. Each row's cell overrides are written only after its
    // defaults, so they replace those defaults.
    void Enter(const std::vector<Prior>& rows) {
        for (const Prior& p : rows) {
            Enter(p.row, QString::fromLatin1(p.name));
            // Overrides can blank cells inside the row; the edited SET_HLMT case depends on this.
            for (std::size_t k = 0; k < p.cells.size(); ++k)
                Grid().setTextMatrix(p.row, 2 + static_cast<int>(k),
                                     QString::fromLatin1(p.cells[k]));
        }
    }

    // Columns 1 to the last of a row.
    QStringList Row(int row) {
        // Column 0, the row number, is left out, so a 4-column table yields three texts: name,
        // card number and one parameter.
        QStringList cells;
        for (int c = 1; c < Grid().cols(); ++c) cells << Grid().textMatrix(row, c);
        return cells;
    }
    // Columns 3 to the last of the header row.
    QStringList ParameterHeaders() {
        QStringList headers;
        // Parameter headers start at column 3, so a 5-column table yields {"Var1", "Var2"} and a
        // 3-column table yields an empty list.
        for (int c = 3; c < Grid().cols(); ++c) headers << Grid().textMatrix(0, c);
        return headers;
    }
    // Every cell of every row, the header row included.
    std::vector<QStringList> Cells() {
        // Includes row 0 and column 0, so a before/after comparison also covers headers and row
        // numbers.
        std::vector<QStringList> rows;
        for (int r = 0; r < Grid().rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < Grid().cols(); ++c) cells << Grid().textMatrix(r, c);
            rows.push_back(cells);
        }
        return rows;
    }

    // The text of the shown panel combo bound to a table column; "<none>"
    // when the panel shows none there.
    QString PanelText(int column) {
        // Searches parameter combos in slot order and returns the text of the first visible one
        // bound to the column. A hidden combo bound to the same column is skipped.
        for (ComboBox* combo : P().ParameterCombosInSlotOrder())
            if (OwnVisible(combo) && BoundColumn(combo->objectName()) == column)
                return combo->text();
        // Column 2 has no parameter combo here, so it falls back to the card number combo when
        // that combo is visible.
        if (column == 2 && OwnVisible(P().CardNo_ComboBox)) return P().CardNo_ComboBox->text();
        // This marker differs from "", so a visible combo with empty text, as EXD_MP column 4
        // expects, can be told apart from having no combo at all.
        return QStringLiteral("<none>");
    }
    // Uses the same search as PanelText but returns the widget so a test can type into it. The
    // card number combo is never returned, and nullptr means no visible combo is bound to the
    // column.
    ComboBox* PanelCombo(int column) {
        for (ComboBox* combo : P().ParameterCombosInSlotOrder())
            if (OwnVisible(combo) && BoundColumn(combo->objectName()) == column) return combo;
        return nullptr;
    }
};

// Builds a QStringList from Latin-1 literals so expected rows can be written inline and compared
// with Row or ParameterHeaders.
QStringList L(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts) list << QString::fromLatin1(t);
    return list;
}

}  // namespace

// ---------------------------------------------------------------------------
// Columns and defaults

TEST_F(RowInitialiserTest, AnEmptyRowGetsTheCommandsColumnsAndDefaults) {
    struct Case {
        const char* name;
        // The expected column count after entering the name into a table first cut to 3 columns.
        int cols;         // of a table that had 3
        QStringList row;  // columns 1 to cols - 1
    };
    // Each entry gives the command, the column count it needs and its default texts. For example,
    // MP_CREATE gives 4 columns holding "MP_CREATE", card "1" and "MP1".
    const Case cases[] = {
        {"MP_CREATE", 4, L({"MP_CREATE", "1", "MP1"})},
        {"SET_SLMT", 7, L({"SET_SLMT", "1", "XYZU", "20000", "-3000", "0"})},
        {"SET_MAX_V", 5, L({"SET_MAX_V", "1", "XYZU", "2000000"})},
        {"SET_HOME_MODE", 9, L({"SET_HOME_MODE", "1", "XYZU", "0", "0", "0", "0", "0"})},
        {"READ_MD", 4, L({"READ_MD", "1", "0"})},
        {"WRITE_MD", 6, L({"WRITE_MD", "1", "0", "0", "0"})},
        {"ISR_CREATE", 4, L({"ISR_CREATE", "1", "ISR1"})},
        {"CLEAR_STOP", 3, L({"CLEAR_STOP", "1"})},
        {"LINE_SCAN", 8, L({"LINE_SCAN", "1", "X", "0", "0", "0", "0"})},
        {"MP_VAR_CALCULATE", 7, L({"MP_VAR_CALCULATE", "1", "0", "+", "0", "VAR1"})},
        {"RECTANGLE", 15,
         L({"RECTANGLE", "1", "X", "Y", "0", "0", "0", "1500", "100", "50", "10", "8000", "2000",
            "2000"})},
        {"CONTINUE_INTP", 11,
         L({"CONTINUE_INTP", "1", "X", "Y", "Z", "0", "100", "8000", "125", "125"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an emptied table cut to 3 columns, so the column count reflects
        // only this command and not a wider one entered earlier.
        W().mnu_DeleteTableContent_Click();
        Grid().setCols(3);
        Enter(1, QString::fromLatin1(c.name));
        EXPECT_EQ(Grid().cols(), c.cols);
        EXPECT_EQ(Row(1), c.row);
        QStringList headers;
        // Headers run Var1 to Var(cols - 3): RECTANGLE's 15 columns give Var1 to Var12, and
        // CLEAR_STOP's 3 columns give no headers.
        for (int k = 1; k <= c.cols - 3; ++k) headers << QStringLiteral("Var%1").arg(k);
        EXPECT_EQ(ParameterHeaders(), headers);
        EXPECT_EQ(Grid().textMatrix(0, 1), "Function Name");
        EXPECT_EQ(Grid().textMatrix(0, 2), "Card No");
    }
    // Across all twelve commands, no message box may appear.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RowInitialiserTest, ANarrowerTableWidensWithNewParameterHeaders) {
    // SET_PULSE_MODE leaves 5 columns; the assertion guards the widening checked next.
    Enter(1, "SET_PULSE_MODE");
    ASSERT_EQ(Grid().cols(), 5);
    Enter(2, "ARC_CW");
    // ARC_CW needs 7 columns, so the table grows from 5 to 7 and gains headers Var3 and Var4.
    EXPECT_EQ(Grid().cols(), 7);
    EXPECT_EQ(ParameterHeaders(), L({"Var1", "Var2", "Var3", "Var4"}));
    EXPECT_EQ(Row(2), L({"ARC_CW", "1", "0", "0", "0", "0"}));
    // Row 1 keeps its texts and gets "" in the two new columns.
    EXPECT_EQ(Row(1), L({"SET_PULSE_MODE", "1", "XYZU", "0", "", ""}));
    // The new row's column 0 holds its row number.
    EXPECT_EQ(Grid().textMatrix(2, 0), "2");
}

TEST_F(RowInitialiserTest, UnusedColumnsAreDroppedBeforeTheRowIsWidenedAgain) {
    // A 6-column table whose other rows use columns 0 to 2 only.
    W().CreateNewColumn(6);
    // A stale header in column 3 and a row 1 using only columns 1 and 2 leave columns 3 to 5
    // unused.
    Grid().setTextMatrix(0, 3, "old");
    Grid().setTextMatrix(1, 1, "RESET_CARD");
    Grid().setTextMatrix(1, 2, "1");
    Enter(2, "SET_PULSE_MODE");
    // The result is 5 columns, not 6. The unused columns go first and the table then grows only to
    // what SET_PULSE_MODE needs, with column 3's header rewritten to Var1.
    EXPECT_EQ(Grid().cols(), 5);
    EXPECT_EQ(ParameterHeaders(), L({"Var1", "Var2"}));
    EXPECT_EQ(Row(2), L({"SET_PULSE_MODE", "1", "XYZU", "0"}));
}

TEST_F(RowInitialiserTest, AShorterCommandEmptiesTheRestOfTheRowAndDropsUnusedColumns) {
    struct Case {
        const char* what;
        std::vector<Prior> before;
        int row;
        const char* name;
        // The expected width: the largest of what the new command and the other rows' commands
        // need.
        int cols;
        QStringList cells;  // columns 1 to cols - 1 of the row
    };
    // Where another row holds a wider command, the table keeps that width and the new row is
    // blanked past its own defaults. For example, SET_HOME_MODE's 9 columns keep GET_LATCH's row 2
    // at 9 columns, with columns 4 to 8 empty.
    const Case cases[] = {
        {"GET_LATCH over the only RECTANGLE row",
         {{1, "RECTANGLE"}},
         1,
         "GET_LATCH",
         4,
         L({"GET_LATCH", "1", "X"})},
        {"GET_LATCH over RECTANGLE, another row fills column 8",
         {{1, "SET_HOME_MODE"}, {2, "RECTANGLE"}},
         2,
         "GET_LATCH",
         9,
         L({"GET_LATCH", "1", "X", "", "", "", "", ""})},
        {"ENABLE_INT over the only LINE_SCAN row",
         {{3, "LINE_SCAN"}},
         3,
         "ENABLE_INT",
         3,
         L({"ENABLE_INT", "1"})},
        {"DRV_HOLD while another row holds LINE_SCAN",
         {{1, "LINE_SCAN"}, {2, "LINE_SCAN"}},
         2,
         "DRV_HOLD",
         8,
         L({"DRV_HOLD", "1", "XYZU", "", "", "", ""})},
        {"SET_VV over ARC_CCW", {{1, "ARC_CCW"}}, 1, "SET_VV", 4, L({"SET_VV", "1", "8000"})},
        {"MP_IF over MP_VAR_CALCULATE",
         {{1, "MP_VAR_CALCULATE"}},
         1,
         "MP_IF",
         6,
         L({"MP_IF", "1", "0", "<", "0"})},
        {"RESET_CARD over SYNC_ACTION",
         {{1, "SYNC_ACTION"}},
         1,
         "RESET_CARD",
         3,
         L({"RESET_CARD", "1"})},
        {"LINE_SCAN_OFFSET2 over the only 15-column row",
         {{1, "RECTANGLE"}},
         1,
         "LINE_SCAN_OFFSET2",
         14,
         L({"LINE_SCAN_OFFSET2", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"})},
        {"LINE_SCAN_OFFSET2 over RECTANGLE, another row holds SYNC_ACTION",
         {{1, "SYNC_ACTION"}, {2, "RECTANGLE"}},
         2,
         "LINE_SCAN_OFFSET2",
         15,
         L({"LINE_SCAN_OFFSET2", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", ""})},
        // The operator had emptied cells inside the row before: columns the
        // row's own defaults need come back, the others go.
        {"SET_PULSE_MODE over an edited SET_HLMT row",
         {{1, "SET_HLMT", {"1", "", "", "7"}}},
         1,
         "SET_PULSE_MODE",
         5,
         L({"SET_PULSE_MODE", "1", "XYZU", "0"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W().mnu_DeleteTableContent_Click();
        Grid().setCols(3);
        Enter(c.before);
        // Taken after the prior rows are entered, so the check below can show that entering the
        // row under test changes no other row.
        const std::vector<QStringList> before = Cells();

        Enter(c.row, QString::fromLatin1(c.name));
        EXPECT_EQ(Grid().cols(), c.cols);
        EXPECT_EQ(Row(c.row), c.cells);
        // Columns from the expected count up to 15, the widest command used here, must hold no
        // text in the row under test.
        for (int col = c.cols; col <= 15; ++col) EXPECT_EQ(Grid().textMatrix(c.row, col), "");
        // The other rows keep their texts.
        for (int r = 1; r < static_cast<int>(before.size()); ++r) {
            if (r == c.row) continue;
            for (int col = 1; col < Grid().cols(); ++col)
                EXPECT_EQ(Grid().textMatrix(r, col), before[r].value(col)) << r << "," << col;
        }
    }
}

TEST_F(RowInitialiserTest, EnteringTheSameNameAgainRestoresEveryCellFromColumnTwo) {
    // SYNC_ACTION in row 1 holds the table at 15 columns throughout this test.
    Enter(1, "SYNC_ACTION");
    Enter(2, "SET_SLMT");
    const QStringList edited = L({"2", "X", "5", "6", "7", "", "9"});
    for (int k = 0; k < edited.size(); ++k) Grid().setTextMatrix(2, 2 + k, edited[k]);
    // Edits inside the defaults, a blank cell and a text in the last column, all of which the
    // re-entry must undo.
    Grid().setTextMatrix(2, 14, "x");

    // Entering the same name again still resets every cell from column 2: defaults in columns 2 to
    // 6 and "" in columns 7 to 14.
    Enter(2, "SET_SLMT");
    EXPECT_EQ(Grid().cols(), 15);
    EXPECT_EQ(Row(2),
              L({"SET_SLMT", "1", "XYZU", "20000", "-3000", "0", "", "", "", "", "", "", "", ""}));
}

// ---------------------------------------------------------------------------
// Blank rows at the end

TEST_F(RowInitialiserTest, TwoEmptyRowsFollowTheEnteredRow) {
    // The grid's starting row count; entering into its last row must append rows.
    const int rows = Grid().rows();
    Enter(rows - 1, "SET_V");
    // Entering into the last row appends two numbered rows, which are empty in columns 1 to 4.
    EXPECT_EQ(Grid().rows(), rows + 2);
    EXPECT_EQ(Row(rows), L({"", "", "", ""}));
    EXPECT_EQ(Row(rows + 1), L({"", "", "", ""}));
    EXPECT_EQ(Grid().textMatrix(rows + 1, 0), QString::number(rows + 1));

    // Row `rows` now has only one row below it, so entering into it adds one more row and again
    // leaves two blank rows after it.
    Enter(rows, "MP_CREATE");
    EXPECT_EQ(Grid().rows(), rows + 3);
    // MP_CREATE needs 4 columns, but SET_V's row keeps 5, so its fourth cell is "".
    EXPECT_EQ(Row(rows), L({"MP_CREATE", "1", "MP1", ""}));
    EXPECT_EQ(Row(rows + 2), L({"", "", "", ""}));
    EXPECT_EQ(Grid().textMatrix(rows + 2, 0), QString::number(rows + 2));

    // A row well above the end adds none.
    Enter(3, "SET_V");
    // Row 3 already has at least two rows after it, so the count stays at rows + 3.
    EXPECT_EQ(Grid().rows(), rows + 3);
}

// ---------------------------------------------------------------------------
// Names without a row

TEST_F(RowInitialiserTest, ANameWithoutARowBlanksTheRowFromColumnTwo) {
    // None of these names is expected to lay out a row: empty, lower case, trailing space, and two
    // further names.
    const char* const names[] = {"", "set_v", "SET_V ", "CONTINUE_INTP_ARRAY", "GET_FREE_BUFFER"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        W().mnu_DeleteTableContent_Click();
        Grid().setCols(3);
        // Row 1 a SET_PULSE_MODE row whose panel is shown; the last row of
        // the table held an ARC_CW row.
        Enter(1, "SET_PULSE_MODE");
        // Taken before CreateNewColumn(7) so it names the last row of the table as SET_PULSE_MODE
        // left it.
        const int last = Grid().rows() - 1;
        // The ARC_CW texts are written directly rather than entered, so the panel stays
        // SET_PULSE_MODE's and the table is 7 columns wide.
        W().CreateNewColumn(7);
        const QStringList arc = L({"ARC_CW", "1", "2", "3", "4", "5"});
        for (int k = 0; k < arc.size(); ++k) Grid().setTextMatrix(last, 1 + k, arc[k]);
        W().RowPosition = static_cast<int16_t>(last);
        W().HighlightActiveRow();
        const std::vector<QStringList> before = Cells();
        const PanelState panel = Snapshot();

        Grid().setTextMatrix(last, 1, QString::fromLatin1(name));
        // Called directly, not through Enter, so RowPosition still points at the ARC_CW row.
        W().InitialiseCommandRow(QString::fromLatin1(name));
        W().HighlightActiveRow();

        // No blank rows are appended for a name without a row.
        EXPECT_EQ(Grid().rows(), last + 1);
        // Without ARC_CW's texts, the table shrinks to the 5 columns SET_PULSE_MODE needs.
        EXPECT_EQ(Grid().cols(), 5);
        EXPECT_EQ(Row(last), L({name, "", "", ""}));
        for (int r = 0; r < last; ++r)
            for (int c = 0; c < Grid().cols(); ++c)
                EXPECT_EQ(Grid().textMatrix(r, c), before[r][c]) << r << "," << c;
        // The panel, tree string and ready flag all stay as SET_PULSE_MODE left them.
        EXPECT_TRUE(Snapshot() == panel);
        EXPECT_EQ(W().TreeString, "SET_PULSE_MODE");
        EXPECT_TRUE(P().PanelBoundToRow);
        EXPECT_TRUE(W().PanelReadyFlag);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// ---------------------------------------------------------------------------
// The panel bound to the row

TEST_F(RowInitialiserTest, TheRowKeepsItsDefaultsWhileThePanelShowsItsOwnPresets) {
    struct Case {
        const char* name;
        int column;
        const char* row;
        const char* panel;
    };
    // The row default and the panel preset for the same column differ. For example, SET_VV puts
    // "8000" into column 3 while its panel shows "100", so entering a name must not copy panel
    // texts into the row.
    const Case cases[] = {
        {"EXD_MP", 3, "XYZU", "X"},       {"EXD_MP", 4, "0", ""},
        {"SET_VSV", 3, "100", "125"},     {"SET_VV", 3, "8000", "100"},
        {"MIX_2D_CONTINUE", 4, "0", "1"}, {"RECTANGLE", 9, "100", "1000"},
        {"MP_TIMER", 3, "0", "VAR0"},     {"MP_SET_VAR", 3, "VAR1", "VAR0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " column " + std::to_string(c.column));
        Enter(2, QString::fromLatin1(c.name));
        EXPECT_EQ(Grid().textMatrix(2, c.column), c.row);
        EXPECT_EQ(PanelText(c.column), c.panel);
        // The card number column is "1" in both the row and the panel for every command here.
        EXPECT_EQ(Grid().textMatrix(2, 2), "1");
        EXPECT_EQ(PanelText(2), "1");
    }
}

TEST_F(RowInitialiserTest, ThePanelShownIsTheCommandsOwnBoundToTheRow) {
    for (const char* name : {"EXD_MP", "CONTINUE_INTP", "MP_TIMER", "SET_HOME_MODE"}) {
        SCOPED_TRACE(name);
        // Both are cleared before each entry so the assertions prove that entering the name itself
        // binds the panel and sets TreeString.
        P().PanelBoundToRow = false;
        W().TreeString = "R";
        Enter(2, QString::fromLatin1(name));
        EXPECT_EQ(W().TreeString, name);
        EXPECT_TRUE(P().PanelBoundToRow);
        EXPECT_TRUE(W().PanelReadyFlag);
        EXPECT_TRUE(OwnVisible(P().Frame_Input));
        EXPECT_TRUE(OwnVisible(W().InnerPicture));
        const PanelState shown = Snapshot();
        // The same panel as the command tree builds for the command.
        Show(QString::fromLatin1(name), true);
        EXPECT_TRUE(Snapshot() == shown);
    }
    Enter(3, "CONTINUE_INTP");
    // A second entry on another row still lays out the table: CONTINUE_INTP gives 11 columns.
    EXPECT_EQ(Grid().cols(), 11);
}

TEST_F(RowInitialiserTest, BuildingThePanelWritesNothingIntoTheTable) {
    // Every command of the catalogue, entered with the real panel: the row
    // as laid out before the panel is built stays as it is, and the panel is
    // built with PanelReadyFlag clear.
    for (const CommandEntry& command : CommandCatalogue()) {
        const QString name = command.nameText();
        SCOPED_TRACE(name.toStdString());
        W().mnu_DeleteTableContent_Click();
        Grid().setCols(3);
        // SYNC_ACTION makes the table 15 columns wide before the row under test is initialised.
        Enter(1, "SYNC_ACTION");  // 15 columns: any command's columns exist
        Grid().setTextMatrix(2, 1, name);
        // Row 2 is made active and highlighted directly, so the free InitialiseCommandRow below
        // acts on it without going through Enter.
        W().RowPosition = 2;
        W().Table->HighlightedRow = 2;

        QStringList beforePanel;
        // Starts true, so a false value can only come from the panel callback having run.
        bool readyWhileBuilt = true;
        const RowInitialiserPeers peers{*W().Table, W().RowPosition, W().PanelReadyFlag,
                                        [&](const QString& key, bool fromRow) {
                                            // Records the row just before the panel is built. If
                                            // the callback never ran, beforePanel would stay empty
                                            // and the row comparison below would fail.
                                            beforePanel = Row(2);
                                            readyWhileBuilt = W().PanelReadyFlag;
                                            W().ShowCommandPanel(key, fromRow);
                                        }};
        InitialiseCommandRow(name, peers);

        EXPECT_EQ(Row(2), beforePanel);
        EXPECT_FALSE(readyWhileBuilt);
        EXPECT_TRUE(W().PanelReadyFlag);
        EXPECT_EQ(W().TreeString, name);
        EXPECT_EQ(Grid().textMatrix(2, 1), name);
        EXPECT_EQ(Grid().textMatrix(2, 2), "1");
        // The defaults fill the row's columns without a gap.
        int filled = 2;
        while (filled + 1 < Grid().cols() && !Grid().textMatrix(2, filled + 1).isEmpty()) ++filled;
        for (int c = filled + 1; c < Grid().cols(); ++c)
            EXPECT_EQ(Grid().textMatrix(2, c), "") << c;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RowInitialiserTest, PanelEditsReachTheEnteredRow) {
    Enter(1, "SET_V");
    Enter(2, "SET_VSV");
    // SET_VSV's value combo bound to column 3; the test stops here if none is visible.
    ComboBox* value = PanelCombo(3);
    ASSERT_NE(value, nullptr);
    // Selecting all first means the typed "300" replaces the preset instead of being appended to
    // it.
    value->lineEdit()->selectAll();
    QTest::keyClicks(value->lineEdit(), "300");
    EXPECT_EQ(Grid().textMatrix(2, 3), "300");

    P().CardNo_ComboBox->setCurrentIndex(1);
    // Emitting activated stands in for a user pick, which is what makes the card number reach
    // column 2 as "2".
    emit P().CardNo_ComboBox->activated(1);
    EXPECT_EQ(Grid().textMatrix(2, 2), "2");
    // Only the entered row 2 receives panel edits; row 1's SET_V texts are untouched.
    EXPECT_EQ(Row(1), L({"SET_V", "1", "XYZU", "8000"}));
}

TEST_F(RowInitialiserTest, AnActiveRowOutsideTheDataRowsGetsNoTexts) {
    // Row 0 is the header and rows() is one past the last row; neither is a data row.
    for (int row : {0, Grid().rows()}) {
        SCOPED_TRACE(row);
        const std::vector<QStringList> before = Cells();
        W().RowPosition = static_cast<int16_t>(row);
        W().InitialiseCommandRow("SET_V");
        // The columns are still set to SET_V's 5 even though no row receives texts.
        EXPECT_EQ(Grid().cols(), 5);
        for (int r = 0; r < static_cast<int>(before.size()); ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(Grid().textMatrix(r, c), before[r][c]);
        for (int r = 1; r < Grid().rows(); ++r)
            for (int c = 2; c < Grid().cols(); ++c) EXPECT_EQ(Grid().textMatrix(r, c), "");
    }
}
