// The main window opens the cell editor on a click into the command table,
// the editor leaves a tall panel's scroll bar alone on a named row, a
// command name typed into column 1 is what Enter lays the row out for, and
// the window goes cleanly while an editor holds the focus.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include "main_window/main_window.h"
#include "panels/panel_table.h"
#include "platform/program.h"
#include "platform/visibility.h"
#include "scripted_messages.h"

namespace {

class CellEditorWiring : public ::testing::Test {
  protected:
    void SetUp() override { ShowWindow(); }
    // A new main window, shown, on its "Batch / Macro" tab.
    void ShowWindow() {
        window = std::make_unique<MotionControlProgrammTest>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->SSTab2->setCurrentIndex(1);
    }
    void TearDown() override {
        window.reset();
        ClearProgramEnding();
    }
    FlexGrid& grid() { return *window->Table->MSFlexGrid1; }
    void Click(int r, int c) {
        const QPoint centre = grid().visualRect(grid().model()->index(r, c)).center();
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, centre);
    }
    // A key as the keyboard delivers it: to the open list while it is
    // down, else to the focused control.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }
    void Type(const char* text) {
        for (const char* c = text; *c; ++c) QTest::keyClick(window->windowHandle(), *c);
    }
    // Columns 1 to 5 of row r; a column the table has dropped reads empty.
    QStringList Row(int r) {
        QStringList cells;
        for (int c = 1; c <= 5; ++c) cells << (c < grid().cols() ? grid().textMatrix(r, c) : "");
        return cells;
    }
    QStringList Shown() {
        QStringList shown;
        for (ComboBox* combo : {window->Table->Column1_FlexGrid, window->Table->rComboBox_FlexGrid,
                                window->Table->writeComboBox_FlexGrid})
            if (OwnVisible(combo)) shown << combo->objectName();
        return shown;
    }

    ScriptedMessages messages;
    std::unique_ptr<MotionControlProgrammTest> window;
};

// The first tall panel's key.
QString TallKey() {
    for (const panels::PanelSpec* panel : panels::AllPanels())
        if (panel->tall())
            return QString::fromLatin1(panel->key.data(), qsizetype(panel->key.size()));
    return {};
}

}  // namespace

TEST_F(CellEditorWiring, AClickOpensTheEditorOfTheCell) {
    window->CreateNewColumn(5);
    grid().setTextMatrix(2, 1, QStringLiteral("SET_LP"));
    grid().setTextMatrix(2, 2, QStringLiteral("1"));
    grid().setTextMatrix(2, 3, QStringLiteral("XZ"));
    grid().setTextMatrix(2, 4, QStringLiteral("1000"));

    Click(2, 1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Column1_FlexGrid")});
    EXPECT_EQ(window->Table->Column1_FlexGrid->count(), 125);
    EXPECT_EQ(window->Table->Column1_FlexGrid->text(), u"SET_LP");

    Click(2, 3);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("rComboBox_FlexGrid")});
    EXPECT_EQ(window->Table->rComboBox_FlexGrid->count(), 143);
    EXPECT_EQ(window->Table->rComboBox_FlexGrid->text(), u"XZ");

    Click(2, 4);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("writeComboBox_FlexGrid")});
    EXPECT_EQ(window->Table->writeComboBox_FlexGrid->count(), 512);
    EXPECT_EQ(window->Table->writeComboBox_FlexGrid->text(), u"1000");
    EXPECT_TRUE(messages.shown.empty());
}

// Opening a cell shows its text as it is: a text that only begins an item,
// or differs from one in letter case, is not completed into the cell.
TEST_F(CellEditorWiring, OpeningACellNeverChangesItsText) {
    window->CreateNewColumn(5);
    grid().setTextMatrix(2, 1, QStringLiteral("SET_LP"));
    grid().setTextMatrix(2, 2, QStringLiteral("1"));
    grid().setTextMatrix(2, 3, QStringLiteral("X"));
    for (const char* text : {"VAR", "var5", "bVAR", "1"}) {
        SCOPED_TRACE(text);
        grid().setTextMatrix(2, 4, QString::fromLatin1(text));
        Click(2, 4);
        EXPECT_EQ(window->Table->writeComboBox_FlexGrid->text(), QString::fromLatin1(text));
        EXPECT_EQ(grid().textMatrix(2, 4), QString::fromLatin1(text));
        Click(2, 3);
        EXPECT_EQ(grid().textMatrix(2, 4), QString::fromLatin1(text));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CellEditorWiring, ATallPanelsScrollBarStaysOnForANamedRow) {
    const QString tall = TallKey();
    ASSERT_FALSE(tall.isEmpty());
    window->CreateNewColumn(5);
    grid().setTextMatrix(3, 1, tall);
    grid().setTextMatrix(3, 2, QStringLiteral("1"));

    Click(3, 2);  // the row's panel is built, with its scroll bar
    ASSERT_TRUE(window->ScrollBarActive);
    for (int column : {1, 2, 3}) {
        Click(3, column);
        EXPECT_TRUE(window->ScrollBarActive) << column;
        EXPECT_TRUE(OwnVisible(window->InnerPicture)) << column;
    }

    // An empty row's name cell puts the panel and its bar away.
    Click(5, 1);
    EXPECT_FALSE(window->ScrollBarActive);
    EXPECT_FALSE(OwnVisible(window->InnerPicture));
}

// Click the name cell, type, press Enter: the row is laid out for what was
// typed, whichever entry the list highlighted when it dropped down.
TEST_F(CellEditorWiring, EnterLaysTheRowOutForTheTypedName) {
    struct Case {
        const char* what;
        const char* before;  // the row's name, laid out; "" an empty row
        const char* typed;
        QStringList row;   // columns 1 to 5 after Enter
        const char* tree;  // the panel shown after; nullptr: the one before
    };
    const Case cases[] = {
        {"a name on an empty row", "", "MP_IF", {"MP_IF", "1", "0", "<", "0"}, "MP_IF"},
        {"a name over another", "SET_LP", "MP_IF", {"MP_IF", "1", "0", "<", "0"}, "MP_IF"},
        {"no name: kept, the row blanked", "SET_LP", "MP_I", {"MP_I", "", "", "", ""}, nullptr},
        {"no name on an empty row", "", "mp_if", {"mp_if", "", "", "", ""}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->mnu_DeleteTableContent_Click();
        window->CreateNewColumn(6);
        if (*c.before) {
            Click(2, 1);
            Type(c.before);
            Press(Qt::Key_Return);
            ASSERT_EQ(grid().textMatrix(2, 2), "1");
        }
        const QString tree = window->TreeString;

        Click(2, 1);
        ASSERT_EQ(Shown(), QStringList{QStringLiteral("Column1_FlexGrid")});
        Press(Qt::Key_End);
        Press(Qt::Key_Home, Qt::ShiftModifier);  // the old name selected, typed over
        Type(c.typed);
        ASSERT_TRUE(window->Table->Column1_FlexGrid->view()->isVisible());
        Press(Qt::Key_Return);

        EXPECT_FALSE(window->Table->Column1_FlexGrid->view()->isVisible());
        EXPECT_EQ(Row(2), c.row);
        EXPECT_EQ(window->TreeString, c.tree ? QString::fromLatin1(c.tree) : tree);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// A name chosen in the list after typing, with the arrow keys and Enter or
// with the pointer, is the one laid out.
TEST_F(CellEditorWiring, ANameChosenInTheListIsLaidOut) {
    ComboBox& names = *window->Table->Column1_FlexGrid;
    window->CreateNewColumn(6);

    Click(2, 1);
    Type("SET");
    ASSERT_TRUE(names.view()->isVisible());
    Press(Qt::Key_Down);  // from the empty entry: RESET_CARD, then CLEAR_CARD_BUFFER
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_EQ(Row(2), (QStringList{"CLEAR_CARD_BUFFER", "1", "", "", ""}));
    EXPECT_EQ(window->TreeString, "CLEAR_CARD_BUFFER");

    Click(3, 1);
    Type("SET");
    ASSERT_TRUE(names.view()->isVisible());
    QAbstractItemView* list = names.view();
    const QModelIndex setLp = list->model()->index(27, 0);
    ASSERT_EQ(setLp.data().toString(), "SET_LP");
    list->scrollTo(setLp);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(setLp).center());
    EXPECT_EQ(Row(3), (QStringList{"SET_LP", "1", "XYZU", "0", ""}));
    EXPECT_EQ(window->TreeString, "SET_LP");
    EXPECT_TRUE(messages.shown.empty());
}

// Destroying the main window while it is shown and an editor of the command
// table or of the parameter panel holds the keyboard focus with a text
// typed into it: the window goes cleanly, without the editor's handlers
// reaching the window's parts as they are destroyed.
TEST_F(CellEditorWiring, AFocusedEditorWithATypedEntryGoesWithTheWindow) {
    using W = MotionControlProgrammTest;
    struct Case {
        const char* what;
        int column;  // the cell of row 2 clicked
        ComboBox* (*editor)(W&);
        const char* typed;  // an entry of the editor's list, not the one chosen
    };
    const Case cases[] = {
        {"the name editor", 1, [](W& w) { return w.Table->Column1_FlexGrid; }, "MP_IF"},
        {"the panel's card combo", 2, [](W& w) { return w.Panel->CardNo_ComboBox; }, "2"},
        {"a parameter combo of the panel", 2, [](W& w) { return w.Panel->cbo_Read[1]; }, "Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!window) ShowWindow();
        window->CreateNewColumn(6);
        // Row 2 laid out for SET_LP, its panel shown.
        Click(2, 1);
        Type("SET_LP");
        Press(Qt::Key_Return);
        ASSERT_EQ(grid().textMatrix(2, 2), "1");
        ASSERT_EQ(window->TreeString, "SET_LP");

        Click(2, c.column);
        ComboBox* editor = c.editor(*window);
        window->activateWindow();
        editor->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), editor);
        // The text deleted, and the entry typed.
        Press(Qt::Key_End);
        for (qsizetype n = editor->text().size(); n > 0; --n) Press(Qt::Key_Backspace);
        Type(c.typed);
        editor->hidePopup();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), editor);
        ASSERT_EQ(editor->text(), QString::fromLatin1(c.typed));
        // Typed, not chosen: losing the focus would take it up from the list.
        ASSERT_NE(editor->findText(editor->text()), -1);
        ASSERT_NE(editor->findText(editor->text()), editor->listIndex());

        window.reset();
    }
    EXPECT_TRUE(messages.shown.empty());
}
