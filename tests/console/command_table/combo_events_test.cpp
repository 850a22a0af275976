// The in-grid editors' events and the machine-data panel's fields, on the
// main window's real controls. The editors are filled and shown here as the
// cell editor leaves them.
#include "command_table/combo_events.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

#include "command_table/command_table.h"
#include "panel_window_fixture.h"

namespace {

// The accessors return references into W().Table, so every helper and test below works on the one
// grid and the three in-grid editors that the fixture builds.
class ComboEventsTest : public PanelWindow {
  protected:
    FlexGrid& Grid() { return *W().Table->MSFlexGrid1; }
    ComboBox& Choices() { return *W().Table->rComboBox_FlexGrid; }
    ComboBox& Values() { return *W().Table->writeComboBox_FlexGrid; }
    ComboBox& Names() { return *W().Table->Column1_FlexGrid; }

    // Row 2 holds command and is active at column, its panel shown bound.
    void OpenCell(const QString& command, int column, int cols = 7) {
        // The column count is set first so that the active column exists; the default of 7 covers
        // columns up to 6, which is enough for column 5 in the typing test.
        Grid().setCols(cols);
        Grid().setTextMatrix(2, 1, command);
        // Both positions are set before HighlightActiveRow, which reads them to paint the row and
        // to make (2, column) the grid's current cell.
        W().RowPosition = 2;
        W().ColumnPosition = static_cast<int16_t>(column);
        W().HighlightActiveRow();
        Show(command, true);
    }
    static void Fill(ComboBox& editor, const QStringList& items) {
        // The list is cleared first because the loops call Fill again on the same editor, and old
        // items would otherwise stay; items go in at indexes 0 to n-1.
        editor.clearList();
        for (int i = 0; i < items.size(); ++i) editor.setItem(i, items[i]);
        editor.show();
    }
    static void Pick(ComboBox& combo, int k) {
        // In a Qt combo, setCurrentIndex does not emit activated, so it is emitted here to play
        // the user's pick that the editors' handlers respond to.
        combo.setCurrentIndex(k);
        emit combo.activated(k);
    }
};

}  // namespace

// Column 4 pairs with index 2 of the panel's combos, as column 5 pairs with cbo_Write[3] further
// down; the pick reaches only the read-side combos of that column.
TEST_F(ComboEventsTest, APickInTheChoiceEditorSetsTheCellAndTheChoiceCombosOfItsColumn) {
    OpenCell("SET_HLMT", 4);
    // Marks in every combo of column 4, to see which are set.
    for (ComboBox* c :
         {P().cbo_Read[2], P().cbo_Write[2], P().cbo_2_Read_Frame1, P().cbo_2_Write_Frame2})
        c->setText(QStringLiteral("mark"));
    W().ClickFlexFlag = true;
    Fill(Values(), {"9"});
    // The value editor holds "9", so the cell taking "1" shows that the choice editor's own pick
    // is written, not the other editor's text.
    Values().setText(QStringLiteral("9"));
    Fill(Choices(), {"0", "1"});
    Pick(Choices(), 1);

    EXPECT_EQ(Grid().textMatrix(2, 4), "1");
    EXPECT_EQ(P().cbo_Read[2]->text(), "1");
    EXPECT_EQ(P().cbo_2_Read_Frame1->text(), "1");
    EXPECT_EQ(P().cbo_Write[2]->text(), "mark");
    EXPECT_EQ(P().cbo_2_Write_Frame2->text(), "mark");
    EXPECT_TRUE(W().ClickFlexFlag);  // only column 3 clears it
}

TEST_F(ComboEventsTest, EditorsByActiveColumn) {
    struct Case {
        const char* what;
        int column;
        bool choice;           // rComboBox_FlexGrid, else writeComboBox_FlexGrid
        const char* command;   // of the row
        int cell;              // column expected to take "1", 0 none
        bool clickFlexAfter;   // ClickFlexFlag was set before
        const char* cardText;  // CardNo_ComboBox after
    };
    // Each case picks "2": only the choice editor on column 2 moves the card combo, column 1
    // writes no cell, and an empty row takes the cell but keeps the flag and the card combo.
    const Case cases[] = {
        {"column 3 clears ClickFlexFlag", 3, true, "SET_HLMT", 3, false, "1"},
        {"column 2 sets the card combo", 2, true, "SET_HLMT", 2, true, "2"},
        {"the value editor on column 2 sets no panel combo", 2, false, "SET_HLMT", 2, true, "1"},
        {"column 1 writes no cell", 1, true, "SET_HLMT", 0, true, "1"},
        {"an empty row writes the cell only", 3, true, "", 3, true, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the table between cases keeps one case's written cell out of the next case's
        // column checks.
        W().mnu_DeleteTableContent_Click();
        OpenCell(QString::fromLatin1(c.command), c.column);
        W().ClickFlexFlag = true;
        ComboBox& editor = c.choice ? Choices() : Values();
        Fill(editor, {"2"});
        Pick(editor, 0);
        // Column 1 holds the command and is checked on its own below, so the loop checks from
        // column 2, where only c.cell may hold "2".
        for (int col = 1; col < Grid().cols(); ++col) {
            if (col == c.cell) {
                EXPECT_EQ(Grid().textMatrix(2, col), "2") << col;
            } else if (col > 1) {
                EXPECT_EQ(Grid().textMatrix(2, col), "") << col;
            }
        }
        EXPECT_EQ(Grid().textMatrix(2, 1), c.command);
        EXPECT_EQ(W().ClickFlexFlag, c.clickFlexAfter);
        EXPECT_EQ(P().CardNo_ComboBox->text(), c.cardText);
        editor.hide();
        // Back to list index 0, which the other cases expect to read "1", so a case that moved the
        // card combo does not leak into the next.
        P().CardNo_ComboBox->setListIndex(0);
    }
}

TEST_F(ComboEventsTest, TypingInTheValueEditorSetsTheCellPerChangeAndThePanelPerKeyRelease) {
    // Column 5 of SET_SLMT pairs with cbo_Write[3], which starts at "-3000" so the moment the
    // panel takes the typed text can be seen.
    OpenCell("SET_SLMT", 5);
    P().cbo_Write[3]->setText(QStringLiteral("-3000"));
    Fill(Values(), {});
    Values().setText(QString());
    QTest::keyPress(Values().lineEdit(), '7');
    EXPECT_EQ(Grid().textMatrix(2, 5), "7");
    EXPECT_EQ(P().cbo_Write[3]->text(), "-3000");
    QTest::keyRelease(Values().lineEdit(), '7');
    EXPECT_EQ(P().cbo_Write[3]->text(), "7");
    QTest::keyClick(Values().lineEdit(), '5');
    EXPECT_EQ(Grid().textMatrix(2, 5), "75");
    EXPECT_EQ(P().cbo_Write[3]->text(), "75");
}

TEST_F(ComboEventsTest, TypingACommandNameFillsColumnOneAndOnlyAPickOrEnterLaysItOut) {
    struct Case {
        const char* what;
        int column;
        bool enter;  // else a pick
        bool laidOut;
    };
    const Case cases[] = {
        {"Enter in column 1", 1, true, true},
        {"a pick in column 1", 1, false, true},
        {"Enter in another column", 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W().mnu_DeleteTableContent_Click();
        Grid().setCols(3);
        W().RowPosition = 1;
        W().ColumnPosition = static_cast<int16_t>(c.column);
        W().HighlightActiveRow();
        // The list starts with an empty item; SET_V and SET_VRING both begin with SET_V, so the
        // typed text still matches after the last key.
        Fill(Names(), {"", "RESET_CARD", "SET_V", "SET_VRING"});
        ASSERT_EQ(Grid().cols(), 3);
        int clicks = 0;
        int enters = 0;
        // The original handlers are kept so the counting wrappers can forward to them and be put
        // back at the end of each case.
        auto click = Names().Click;
        auto keyPress = Names().KeyPress;
        Names().Click = [&] {
            ++clicks;
            click();
        };
        Names().KeyPress = [&](int& key) {
            if (key == 13) ++enters;
            keyPress(key);
        };

        QTest::keyClicks(Names().lineEdit(), "SET_Q");  // Q begins no name
        EXPECT_EQ(Names().text(), "SET_");
        QTest::keyClick(Names().lineEdit(), 'V');
        EXPECT_EQ(Grid().textMatrix(1, 1), c.column == 1 ? "SET_V" : "");
        EXPECT_EQ(Grid().cols(), 3);  // not laid out yet

        if (c.enter) {
            QTest::keyClick(Names().lineEdit(), Qt::Key_Return);
        } else {
            Pick(Names(), 2);
        }
        EXPECT_EQ(clicks + enters, 1);  // committed once
        if (c.laidOut) {
            // Laying out SET_V grows the table to five columns, puts card "1", "XYZU" and "8000"
            // in the following cells and records the command in TreeString.
            EXPECT_EQ(Grid().cols(), 5);
            EXPECT_EQ(Grid().textMatrix(1, 1), "SET_V");
            EXPECT_EQ(Grid().textMatrix(1, 2), "1");
            EXPECT_EQ(Grid().textMatrix(1, 3), "XYZU");
            EXPECT_EQ(Grid().textMatrix(1, 4), "8000");
            EXPECT_EQ(W().TreeString, "SET_V");
        } else {
            // With column 3 active, Enter commits nothing: the table keeps three columns and the
            // name cell stays empty.
            EXPECT_EQ(Grid().cols(), 3);
            EXPECT_EQ(Grid().textMatrix(1, 1), "");
        }
        Names().Click = click;
        Names().KeyPress = keyPress;
        Names().hide();
        Names().setText(QString());
    }
}

TEST_F(ComboEventsTest, EnterWithTheListDownCommitsOnce) {
    W().RowPosition = 1;
    W().ColumnPosition = 1;
    Fill(Names(), {"", "RESET_CARD", "SET_V"});
    // The combo needs a size and an exposed window before its list can drop down, and the list
    // must be down for the Enter to reach the view.
    Names().setGeometry(0, 0, 150, 25);
    W().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
    int clicks = 0;
    auto click = Names().Click;
    Names().Click = [&] {
        ++clicks;
        click();
    };
    QTest::keyClicks(Names().lineEdit(), "RESET_CARD");
    ASSERT_TRUE(Names().view()->isVisible());
    // The key goes to the dropped-down list, not the line edit; it closes the list and commits the
    // row without going through Click.
    QTest::keyClick(Names().view(), Qt::Key_Return);
    EXPECT_FALSE(Names().view()->isVisible());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Grid().textMatrix(1, 1), "RESET_CARD");
    EXPECT_EQ(Grid().textMatrix(1, 2), "1");  // laid out
    Names().Click = click;
    W().hide();
}

// In both panels, an address of 1023 or an empty address selects the integer fields and 1024
// selects the float fields; exactly one pair is enabled at a time.
TEST_F(ComboEventsTest, MachineDataAddressSwitchesTheIntegerAndFloatFields) {
    struct Case {
        const char* panel;
        const char* address;
        bool integer;
    };
    const Case cases[] = {
        {"WRITE_MD", "1023", true}, {"WRITE_MD", "1024", false}, {"WRITE_MD", "", true},
        {"READ_MD", "1024", false}, {"READ_MD", "1023", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.address);
        Show(QString::fromLatin1(c.panel));
        ComboBox* address = P().cbo_Write[1];
        // Start from the other state.
        address->setText(c.integer ? QStringLiteral("2000") : QStringLiteral("5"));
        ASSERT_EQ(P().cbo_Write[2]->isEnabled(), !c.integer);
        address->lineEdit()->selectAll();
        if (*c.address) {
            QTest::keyClicks(address->lineEdit(), QString::fromLatin1(c.address));
        } else {
            QTest::keyClick(address->lineEdit(), Qt::Key_Backspace);
        }
        EXPECT_EQ(address->text(), c.address);
        EXPECT_EQ(P().cbo_Write[2]->isEnabled(), c.integer);
        EXPECT_EQ(P().txt_1_Write->isEnabled(), c.integer);
        EXPECT_EQ(P().cbo_Write[3]->isEnabled(), !c.integer);
        EXPECT_EQ(P().txt_2_Write->isEnabled(), !c.integer);
    }
}

// The choice and value editors widen their lists to at least 90 pixels even though they are only
// 40 wide, while the name editor sets no minimum list width.
TEST_F(ComboEventsTest, ParameterEditorListsOpenAtLeast90PixelsWide) {
    W().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
    for (ComboBox* editor : {&Choices(), &Values()}) {
        Fill(*editor, {"1", "2"});
        editor->setGeometry(0, 0, 40, 25);
        editor->showPopup();
        EXPECT_GE(editor->view()->width(), 90) << editor->objectName().toStdString();
        editor->hidePopup();
        editor->hide();
    }
    Fill(Names(), {"", "SET_V"});
    Names().setGeometry(0, 0, 40, 25);
    Names().showPopup();
    EXPECT_EQ(Names().minimumListWidth(), 0);  // keeps its own width
    Names().hidePopup();
    W().hide();
}
