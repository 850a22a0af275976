// Panel combo edits into the command table's active row: the click and
// change handling of the panel combos on the main window's real controls.
#include "command_table/panel_table_sync.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "command_table/command_table.h"
#include "panel_window_fixture.h"

using namespace panels;
using C = ControlId;

namespace {

// Fixture for the panel combos and the command table; each test sets the grid, the row and column
// positions and the flags on the real window, then drives a combo the way an operator would and
// reads the cells back.
class PanelTableSyncTest : public PanelWindow {
  protected:
    // Every helper and check reads and writes the cells through this one grid, by reference.
    FlexGrid& Grid() { return *W().Table->MSFlexGrid1; }

    // Row 3 names the command, is the active and highlighted row, and the
    // command's panel is shown bound to it, as a row initialiser does.
    void BindRow(const QString& command) {
        // Fifteen columns reach column 14, the highest column any combo is bound to, so no write
        // in these tests needs the table to grow.
        Grid().setCols(15);
        Grid().setTextMatrix(3, 1, command);
        // Both positions are set to the same row here; a later test separates them, because the
        // write goes to RowPosition while the check uses HighlightedRow.
        W().RowPosition = 3;
        W().Table->HighlightedRow = 3;
        Show(command, true);
    }

    // The operator picks item k from a combo's list.
    static void Pick(ComboBox* combo, int k) {
        // Setting the index alone does not count as a pick, so activated is emitted by hand with
        // the same index, and the handlers listening to it run.
        combo->setCurrentIndex(k);
        emit combo->activated(k);
    }
    // The operator types text over a combo's text.
    static void Type(ComboBox* combo, const QString& text) {
        // Selecting all first makes the typed text replace the old text. Each key is a separate
        // edit, so typing "12" passes through "1" before "12".
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), text);
    }

    // Cells from column 1 up to the last column, leaving out column 0 with the row number; index 0
    // of the result is the command name.
    QStringList Row(int row) {
        QStringList cells;
        for (int c = 1; c < Grid().cols(); ++c) cells << Grid().textMatrix(row, c);
        return cells;
    }
};

}  // namespace

TEST_F(PanelTableSyncTest, BoundCombosWriteTheirColumnOfTheActiveRow) {
    BindRow("SET_HLMT");
    const QStringList built = Row(3);
    EXPECT_EQ(built[0], "SET_HLMT");
    for (int c = 1; c < built.size(); ++c) EXPECT_EQ(built[c], "") << c;  // the build wrote nothing

    // This combo is bound to column 4 (see EveryPanelComboHasItsColumn), and the pick is checked
    // only while the combo is shown.
    ComboBox* forward = P().cbo_2_Read_Frame1;
    ASSERT_TRUE(OwnVisible(forward));
    Pick(forward, 1);
    EXPECT_EQ(Grid().textMatrix(3, 4), forward->itemText(1));
    // The card combo writes column 2; item 1 of its list is expected to put "2" there.
    Pick(P().CardNo_ComboBox, 1);
    EXPECT_EQ(Grid().textMatrix(3, 2), "2");

    // Rebinding row 3 to another command shows typed values reach their columns too: the Frame3
    // slot 4 combo writes column 6 and the Frame2 slot 1 combo writes column 3, a negative value
    // included.
    BindRow("ARC_CW");
    Type(P().cbo_4_Write_Frame3, "12");
    EXPECT_EQ(Grid().textMatrix(3, 6), "12");
    Type(P().cbo_1_Write_Frame2, "-7");
    EXPECT_EQ(Grid().textMatrix(3, 3), "-7");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PanelTableSyncTest, NothingIsWrittenUnlessTheRowIsTheOneThePanelShows) {
    struct Case {
        const char* what;
        bool ready;
        bool bound;
        const char* column1;  // of the highlighted row
        // Only the last case clears UpdateFlexGrid; the others leave it set.
        bool update = true;
    };
    // Each case breaks one condition. The lowercase name shows the command in column 1 must match
    // exactly, case included.
    const Case cases[] = {
        {"PanelReadyFlag clear", false, true, "SET_HLMT"},
        {"not bound to a row", true, false, "SET_HLMT"},
        {"another command in the row", true, true, "SET_HV"},
        {"the name in another case", true, true, "set_hlmt"},
        {"UpdateFlexGrid clear", true, true, "SET_HLMT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BindRow("SET_HLMT");
        Grid().setTextMatrix(3, 1, c.column1);
        W().PanelReadyFlag = c.ready;
        P().PanelBoundToRow = c.bound;
        W().UpdateFlexGrid = c.update;
        // Both a pick and typed text are tried, so neither route may write while its condition is
        // broken. These combos write columns 4 and 5.
        Pick(P().cbo_2_Read_Frame1, 1);
        Type(P().cbo_3_Read_Frame1, "1");
        EXPECT_EQ(Grid().textMatrix(3, 4), "");
        EXPECT_EQ(Grid().textMatrix(3, 5), "");
        // The flags are set back after each case, so the next case starts with only its own
        // condition broken.
        W().PanelReadyFlag = true;
        W().UpdateFlexGrid = true;
    }
}

TEST_F(PanelTableSyncTest, TheHighlightedRowDecidesAndRowPositionIsWritten) {
    BindRow("SET_HV");
    // Row 3 passes the check, yet the value lands in row 5 and row 3 stays empty.
    W().RowPosition = 5;  // the write goes to RowPosition, the check to HighlightedRow
    Type(P().cbo_Write[2], "300");
    EXPECT_EQ(Grid().textMatrix(5, 4), "300");
    EXPECT_EQ(Grid().textMatrix(3, 4), "");
}

// The grid's shown cell editor takes the typed text only while ColumnPosition is the combo's
// column, 4 here. At column 3 it keeps "450", while the cell still gets "9".
TEST_F(PanelTableSyncTest, TheOpenCellEditorOnTheSameColumnFollows) {
    BindRow("SET_HV");
    ComboBox* editor = W().Table->writeComboBox_FlexGrid;
    editor->show();
    W().ColumnPosition = 4;
    Type(P().cbo_Write[2], "450");
    EXPECT_EQ(editor->text(), "450");
    W().ColumnPosition = 3;
    Type(P().cbo_Write[2], "9");
    EXPECT_EQ(editor->text(), "450");
    EXPECT_EQ(Grid().textMatrix(3, 4), "9");
}

// A panel opened from the tree is not bound to a row, yet the card combo still writes column 2 of
// the RowPosition row. A clear PanelReadyFlag stops that, so the "2" stays.
TEST_F(PanelTableSyncTest, TypingACardNumberWritesColumnTwoOfTheActiveRow) {
    Show("SET_A");  // from the tree: not bound to a row
    Grid().setTextMatrix(1, 1, "RESET_CARD");
    W().RowPosition = 1;
    Type(P().CardNo_ComboBox, "2");
    EXPECT_EQ(Grid().textMatrix(1, 2), "2");
    W().PanelReadyFlag = false;
    Type(P().CardNo_ComboBox, "1");
    EXPECT_EQ(Grid().textMatrix(1, 2), "2");
}

// BoundColumn returns 0 for names it does not bind: other control kinds, a slot number with no
// column ("cbo_13_Read"), and a name differing only in case.
TEST(PanelTableBinding, EveryPanelComboHasItsColumn) {
    struct Case {
        const char* name;
        int column;
    };
    const Case cases[] = {
        {"CardNo_ComboBox", 2},    {"cbo_1_Read", 3},         {"cbo_1_Write", 3},
        {"cbo_1_Write_Frame2", 3}, {"cbo_2_Read_Frame1", 4},  {"cbo_2_Write_Frame2", 4},
        {"cbo_3_Read_Frame1", 5},  {"cbo_3_Write_Frame3", 5}, {"cbo_4_Write_Frame3", 6},
        {"cbo_12_Read", 14},       {"cbo_12_Write", 14},      {"rComboBox_FlexGrid", 0},
        {"txt_1_Read", 0},         {"lbl_1_Read", 0},         {"cbo_13_Read", 0},
        {"cbo_1_read", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundColumn(QString::fromLatin1(c.name)), c.column) << c.name;
    // Across every control the window has, exactly 31 names map to a column above 0.
    int bound = 0;
    for (int i = 0; i < kControlCount; ++i) {
        const std::string_view n = ControlName(static_cast<ControlId>(i));
        // The string_view need not end in a null, so its length is passed explicitly.
        bound += BoundColumn(QString::fromLatin1(n.data(), qsizetype(n.size()))) > 0 ? 1 : 0;
    }
    EXPECT_EQ(bound, 31);
}

namespace {

// Adds the panel's add-to-list button to the sync fixture.
class AddToBatchTest : public PanelTableSyncTest {
  protected:
    void AddToBatch() { P().cmdAddToList->click(); }
    // Highest row with a name in column 1, or 0 when every row is empty.
    int LastNamedRow() {
        int last = 0;
        for (int r = 1; r < Grid().rows(); ++r)
            if (!Grid().textMatrix(r, 1).isEmpty()) last = r;
        return last;
    }
};

}  // namespace

TEST_F(AddToBatchTest, TheShownPanelBecomesTheHighlightedRow) {
    struct Case {
        const char* what;
        const char* command;
        int colsBefore;
        const char* oldCell;  // every cell of row 1 before, columns 1 on
        int cols;
        QStringList row;  // columns 1 to 14 after
    };
    // The column count goes up to the command's count (5 to 7) but never drops below a wider
    // table's (15 stays 15). Old cells beyond the command's columns are emptied ("old" becomes
    // ""), and RESET_CARD fills only its card column.
    const Case cases[] = {
        {"four rows on a 5-column table",
         "SET_SLMT",
         5,
         "",
         7,
         {"SET_SLMT", "1", "XYZU", "20000", "-3000", "0", "", "", "", "", "", "", "", ""}},
        {"a 5-column command over a 15-column row",
         "SET_MAX_V",
         15,
         "old",
         15,
         {"SET_MAX_V", "1", "XYZU", "2000000", "", "", "", "", "", "", "", "", "", ""}},
        {"the card number alone",
         "RESET_CARD",
         3,
         "",
         3,
         {"RESET_CARD", "1", "", "", "", "", "", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W().mnu_DeleteTableContent_Click();
        Grid().setCols(c.colsBefore);
        // Every cell of row 1 from column 1 on gets the case's old text before the add.
        for (int col = 1; col < c.colsBefore; ++col)
            Grid().setTextMatrix(1, col, QString::fromLatin1(c.oldCell));
        W().RowPosition = 1;
        W().HighlightActiveRow();
        Show(c.command);  // from the tree
        AddToBatch();

        EXPECT_EQ(Grid().cols(), c.cols);
        QStringList row;
        for (int col = 1; col <= 14; ++col) row << Grid().textMatrix(1, col);
        EXPECT_EQ(row, c.row);
        EXPECT_TRUE(P().PanelBoundToRow);
        // Two empty rows follow; the first is active at column 1, green.
        EXPECT_EQ(LastNamedRow(), 1);
        // The header row, the added row and the two empty rows after it.
        EXPECT_GE(Grid().rows(), 4);
        EXPECT_EQ(W().RowPosition, 2);
        EXPECT_EQ(W().ColumnPosition, 1);
        EXPECT_EQ(W().Table->HighlightedRow, 2);
        EXPECT_EQ(Grid().cellBackColor(2, 1), QColor(0, 255, 0));
        EXPECT_EQ(Grid().cellBackColor(1, 1), QColor(255, 255, 255));
        EXPECT_EQ(Grid().textMatrix(2, 0), "2");
    }
}

// An emptied combo writes "" into column 4. The hidden combo leaves column 5 empty instead of its
// preset, the shown cell editor's text is not written, and the editor ends hidden.
TEST_F(AddToBatchTest, EmptyTextsAreWrittenAndHiddenCombosLeaveTheirColumnEmpty) {
    Show("SET_SLMT");
    P().cbo_Write[2]->setText(QString());
    P().cbo_Write[3]->hide();
    W().Table->writeComboBox_FlexGrid->setText(QStringLiteral("kept out"));
    W().Table->writeComboBox_FlexGrid->show();
    AddToBatch();
    QStringList row;
    for (int col = 1; col < 7; ++col) row << Grid().textMatrix(1, col);
    EXPECT_EQ(row, (QStringList{"SET_SLMT", "1", "XYZU", "", "", "0"}));
    EXPECT_FALSE(OwnVisible(W().Table->writeComboBox_FlexGrid));
}

TEST_F(PanelTableSyncTest, OpeningARowFillsTheShownCombosFromItsCells) {
    struct Case {
        const char* what;
        QStringList cells;  // columns 1 to 4 of a 5-column table
        QStringList panel;  // card, slots 1 to 4
    };
    // With 5 columns the row holds only the card and slots 1 and 2, so slots 3 and 4 keep their
    // presets "-3000" and "0".
    const Case cases[] = {
        {"rows 1 and 2 from the row, 3 and 4 keep presets",
         {"SET_SLMT", "2", "XY", "150"},
         {"2", "XY", "150", "-3000", "0"}},
        {"an empty cell empties its combo",
         {"SET_SLMT", "1", "X", ""},
         {"1", "X", "", "-3000", "0"}},
        {"a text is shown as it is, not completed",
         {"SET_SLMT", "1", "bVAR", "15"},
         {"1", "bVAR", "15", "-3000", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid().setCols(5);
        for (int col = 1; col <= 4; ++col) Grid().setTextMatrix(2, col, c.cells[col - 1]);
        W().RowPosition = 2;
        W().HighlightActiveRow();
        // What a click on the row does.
        W().PanelReadyFlag = false;
        W().ShowCommandPanel(c.cells[0], true);
        W().LoadTableRowIntoPanel();
        W().PanelReadyFlag = true;

        EXPECT_EQ((QStringList{P().CardNo_ComboBox->text(), P().cbo_Read[1]->text(),
                               P().cbo_Write[2]->text(), P().cbo_Write[3]->text(),
                               P().cbo_Read[4]->text()}),
                  c.panel);
        EXPECT_EQ(Grid().cols(), 5);
        for (int col = 1; col <= 4; ++col) EXPECT_EQ(Grid().textMatrix(2, col), c.cells[col - 1]);
    }
}

TEST_F(PanelTableSyncTest, TypingAndPickingInABoundComboReachTheRow) {
    BindRow("SET_MAX_V");
    // The cell gets "XY" for item 4, and a typed "z" arrives as "Z", so the cell text can differ
    // from what was picked or typed.
    Pick(P().cbo_Read[1], 4);  // "Axis:"
    EXPECT_EQ(Grid().textMatrix(3, 3), "XY");
    Type(P().cbo_Read[1], "z");
    EXPECT_EQ(Grid().textMatrix(3, 3), "Z");

    Type(P().cbo_Write[2], "12");
    EXPECT_EQ(Grid().textMatrix(3, 4), "12");
    // A deletion is an edit like any other: the cell follows the combo from "12" back to "1".
    QTest::keyClick(P().cbo_Write[2]->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(P().cbo_Write[2]->text(), "1");
    EXPECT_EQ(Grid().textMatrix(3, 4), "1");
}

// With the panel opened from the tree, the value and choice combos leave the row alone; only the
// card combo writes column 2.
TEST_F(PanelTableSyncTest, FromTheTreeOnlyTheCardComboWrites) {
    Grid().setTextMatrix(1, 1, "SET_MAX_V");
    W().RowPosition = 1;
    W().HighlightActiveRow();
    Show("SET_MAX_V");
    Type(P().cbo_Write[2], "77");
    Pick(P().cbo_Read[1], 0);
    Type(P().CardNo_ComboBox, "2");
    EXPECT_EQ(Grid().textMatrix(1, 2), "2");
    EXPECT_EQ(Grid().textMatrix(1, 3), "");
    EXPECT_EQ(Grid().textMatrix(1, 4), "");
}

// The grid is cut to 3 columns, then a write into column 4 grows it to 5 first. The new column
// gets its "Var" header, the parameter number being the column minus 2.
TEST_F(PanelTableSyncTest, WritingAMissingColumnGrowsTheTableFirst) {
    BindRow("SET_MAX_V");
    Grid().setCols(3);
    Type(P().cbo_Write[2], "5");
    EXPECT_EQ(Grid().cols(), 5);
    EXPECT_EQ(Grid().textMatrix(3, 4), "5");
    EXPECT_EQ(Grid().textMatrix(0, 4), "Var2");
}

TEST(PanelTableBinding, TableAndRowOrders) {
    QStringList table;
    for (const ComboBinding& b : kComboBindings) {
        const std::string_view n = ControlName(b.combo);
        table << QString::fromLatin1(n.data(), qsizetype(n.size()));
    }
    EXPECT_EQ(table.mid(0, 16),
              (QStringList{"CardNo_ComboBox", "cbo_1_Read", "cbo_1_Write", "cbo_1_Write_Frame2",
                           "cbo_2_Read", "cbo_2_Read_Frame1", "cbo_2_Write", "cbo_2_Write_Frame2",
                           "cbo_3_Read", "cbo_3_Read_Frame1", "cbo_3_Write", "cbo_3_Write_Frame3",
                           "cbo_4_Read", "cbo_4_Write", "cbo_4_Write_Frame3", "cbo_5_Read"}));
    QStringList row;
    // kRowOrder holds indices into the binding table and reorders it, putting each slot's plain
    // read and write combos before its frame combos.
    for (uint8_t i : kRowOrder) row << table[i];
    EXPECT_EQ(row.mid(4, 8), (QStringList{"cbo_2_Read", "cbo_2_Write", "cbo_2_Read_Frame1",
                                          "cbo_2_Write_Frame2", "cbo_3_Read", "cbo_3_Write",
                                          "cbo_3_Read_Frame1", "cbo_3_Write_Frame3"}));
    QStringList sorted = row;
    sorted.sort();
    QStringList all = table;
    all.sort();
    EXPECT_EQ(sorted, all);  // every combo once
    // Every choice kind, that is any kind but Value, pairs with rComboBox_FlexGrid as its
    // counterpart, and every Value kind pairs with another combo.
    for (const ComboBinding& b : kComboBindings) {
        const bool choice = b.kind != BoundKind::Value;
        EXPECT_EQ(b.counterpart == CellEditorCombo::rComboBox_FlexGrid, choice);
    }
}
