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

class PanelTableSyncTest : public PanelWindow {
  protected:
    FlexGrid& Grid() { return *W().Table->MSFlexGrid1; }

    // Row 3 names the command, is the active and highlighted row, and the
    // command's panel is shown bound to it, as a row initialiser does.
    void BindRow(const QString& command) {
        Grid().setCols(15);
        Grid().setTextMatrix(3, 1, command);
        W().RowPosition = 3;
        W().Table->HighlightedRow = 3;
        Show(command, true);
    }

    // The operator picks item k from a combo's list.
    static void Pick(ComboBox* combo, int k) {
        combo->setCurrentIndex(k);
        emit combo->activated(k);
    }
    // The operator types text over a combo's text.
    static void Type(ComboBox* combo, const QString& text) {
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), text);
    }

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

    ComboBox* forward = P().cbo_2_Read_Frame1;
    ASSERT_TRUE(OwnVisible(forward));
    Pick(forward, 1);
    EXPECT_EQ(Grid().textMatrix(3, 4), forward->itemText(1));
    Pick(P().CardNo_ComboBox, 1);
    EXPECT_EQ(Grid().textMatrix(3, 2), "2");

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
        bool update = true;
    };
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
        Pick(P().cbo_2_Read_Frame1, 1);
        Type(P().cbo_3_Read_Frame1, "1");
        EXPECT_EQ(Grid().textMatrix(3, 4), "");
        EXPECT_EQ(Grid().textMatrix(3, 5), "");
        W().PanelReadyFlag = true;
        W().UpdateFlexGrid = true;
    }
}

TEST_F(PanelTableSyncTest, TheHighlightedRowDecidesAndRowPositionIsWritten) {
    BindRow("SET_HV");
    W().RowPosition = 5;  // the write goes to RowPosition, the check to HighlightedRow
    Type(P().cbo_Write[2], "300");
    EXPECT_EQ(Grid().textMatrix(5, 4), "300");
    EXPECT_EQ(Grid().textMatrix(3, 4), "");
}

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
    int bound = 0;
    for (int i = 0; i < kControlCount; ++i) {
        const std::string_view n = ControlName(static_cast<ControlId>(i));
        bound += BoundColumn(QString::fromLatin1(n.data(), qsizetype(n.size()))) > 0 ? 1 : 0;
    }
    EXPECT_EQ(bound, 31);
}
