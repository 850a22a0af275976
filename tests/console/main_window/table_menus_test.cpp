// The command table in the main window: the Edit menu and the table's pop-up
// menu reach the row operations, and the grid's pointer events reach their
// handlers.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "main_window/main_window.h"
#include "platform/popup_menu.h"
#include "platform/program.h"
#include "platform/visibility.h"
#include "scripted_messages.h"

namespace {

// The fixture shows the main window and waits until it is exposed. It switches SSTab2 to index 1
// and replaces the pop-up menu with a handler, so a test can open and answer a table menu without
// a real menu blocking it.
class TableMenus : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<MotionControlProgrammTest>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->SSTab2->setCurrentIndex(1);
        // Instead of showing the menu, the handler records the menu's object name in `opened` and
        // triggers every entry whose object name equals `choice`. A test picks its entry by
        // setting `choice` before the click.
        SetPopupMenuHandler([this](QMenu& menu, const QPoint&) {
            opened << menu.objectName();
            for (QAction* a : menu.actions())
                if (a->objectName() == choice) a->trigger();
        });
    }
    void TearDown() override {
        // The handler captures `this`, so it is emptied before the fixture goes. Later pop-ups
        // then cannot reach a destroyed fixture.
        SetPopupMenuHandler({});
        window.reset();
        ClearProgramEnding();
    }
    FlexGrid& grid() { return *window->Table->MSFlexGrid1; }
    // Rows 1 to 9 named, "p<r>" in column 2; row `active` highlighted.
    void Fill(int active) {
        for (int r = 1; r <= 9; ++r) {
            grid().setTextMatrix(r, 1, QStringLiteral("SET_V"));
            grid().setTextMatrix(r, 2, QStringLiteral("p%1").arg(r));
        }
        // `RowPosition` is a 16-bit field, so the row number is narrowed before
        // `HighlightActiveRow` paints that row.
        window->RowPosition = static_cast<int16_t>(active);
        window->HighlightActiveRow();
    }
    QPoint CellCentre(int r, int c) {
        // `visualRect` is in viewport coordinates, which is why the mouse events below are sent to
        // `grid().viewport()` and not to the grid itself.
        return grid().visualRect(grid().model()->index(r, c)).center();
    }

    ScriptedMessages messages;
    std::unique_ptr<MotionControlProgrammTest> window;
    // The object names of the menus the handler was asked to show, in order.
    QStringList opened;
    // The object name of the menu entry the handler triggers.
    QString choice;
};

}  // namespace

// Each case starts from 30 rows, with rows 1 to 9 filled and row 4 highlighted. "Delete Row"
// leaves 29 rows, and "p5" moves up into row 4. "Insert New Row" leaves 31 rows with an empty row
// 4. The clear entries keep 30 rows but empty row 4's name.
TEST_F(TableMenus, EditMenuAndPopupEntriesReachTheRowOperations) {
    struct Case {
        const char* entry;
        std::function<QAction*(MotionControlProgrammTest&)> action;
        const char* caption;
        int rowsAfter;
        const char* row4After;  // column 2 of row 4
    };
    using W = MotionControlProgrammTest;
    const Case cases[] = {
        {"mnu_ClearContents", [](W& w) { return w.mnu_ClearContents; }, "&Clear Row Contents", 30,
         ""},
        {"menu_DeleteRow", [](W& w) { return w.menu_DeleteRow; }, "De&lete Row", 29, "p5"},
        {"mnu_InsertNewRow", [](W& w) { return w.mnu_InsertNewRow; }, "In&sert New Row", 31, ""},
        {"mnu_DeleteTableContent", [](W& w) { return w.mnu_DeleteTableContent; },
         "Delete &Table Content", 30, ""},
        {"ClearContents", [](W& w) { return w.ClearContents; }, "Clear Contents", 30, ""},
        {"DeleteRow", [](W& w) { return w.DeleteRow; }, "Delete Row", 29, "p5"},
        {"InsertRow", [](W& w) { return w.InsertRow; }, "Insert New Row", 31, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The row count is set again because the previous case's clearing or insertion may have
        // changed it.
        grid().setRows(30);
        Fill(4);
        QAction* action = c.action(*window);
        EXPECT_EQ(action->objectName(), c.entry);
        EXPECT_EQ(action->text(), c.caption);
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(grid().rows(), c.rowsAfter);
        EXPECT_EQ(grid().textMatrix(4, 2), c.row4After);
        // The table is emptied so the next case starts from a blank grid.
        window->mnu_DeleteTableContent_Click();
    }

    // "Check MP" and its separator stay hidden in both menus.
    for (QAction* hidden :
         {window->mnu_CheckMP, window->mnu_Line2, window->popup_CheckMP, window->popup_Line1})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
}

// The right-click lands on row 9, yet the highlighted row 4 is the one deleted. With 30 rows that
// leaves 29, "p5" in row 4 and "p9" in row 8. The highlight stays on row 4, now holding the old
// row 5.
TEST_F(TableMenus, RightClickThenDeleteRowDeletesTheHighlightedRow) {
    Fill(4);
    choice = "DeleteRow";
    QTest::mouseClick(grid().viewport(), Qt::RightButton, {}, CellCentre(9, 1));
    EXPECT_EQ(opened, QStringList{"PopupFlexGrid"});
    EXPECT_EQ(grid().rows(), 29);
    EXPECT_EQ(grid().textMatrix(4, 2), "p5");
    EXPECT_EQ(grid().textMatrix(8, 2), "p9");
    EXPECT_EQ(window->RowPosition, 4);
    EXPECT_EQ(grid().cellBackColor(4, 1), QColor(0, 255, 0));
}

// Row 6 is renamed MP_CALL while the tree still says SET_V. A click on its column 2 moves the
// cursor there, switches `TreeString` to the row's own name, builds and binds the panel, and
// leaves the row's cells unchanged.
TEST_F(TableMenus, AClickOnANamedRowShowsItsPanelBoundToTheRow) {
    Fill(2);
    grid().setTextMatrix(6, 1, QStringLiteral("MP_CALL"));
    grid().setTextMatrix(6, 3, QStringLiteral("MP7"));
    window->TreeString = QStringLiteral("SET_V");
    QStringList before;
    for (int c = 0; c < grid().cols(); ++c) before << grid().textMatrix(6, c);

    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, CellCentre(6, 2));
    EXPECT_EQ(window->RowPosition, 6);
    EXPECT_EQ(window->ColumnPosition, 2);
    EXPECT_TRUE(window->ClickFlexFlag);
    EXPECT_EQ(window->TreeString, "MP_CALL");
    EXPECT_TRUE(OwnVisible(window->Panel->CardNo_ComboBox));  // the panel is built
    EXPECT_TRUE(window->Panel->PanelBoundToRow);
    EXPECT_TRUE(window->PanelReadyFlag);
    // Building the panel wrote nothing into the row.
    QStringList after;
    for (int c = 0; c < grid().cols(); ++c) after << grid().textMatrix(6, c);
    EXPECT_EQ(after, before);

    // The pointer over the panel ends the table's turn.
    QTest::mouseMove(window->InnerPicture, QPoint(2, 2));
    EXPECT_FALSE(window->ClickFlexFlag);
}

// Hovering over column 0 of row 5 shows the row button labelled "5" and sets `PointerRow`.
// Clicking it highlights row 5 green and turns row 2 white. Moving to column 2 hides the button
// again.
TEST_F(TableMenus, TheRowButtonSelectsTheRowUnderThePointer) {
    Fill(2);
    QTest::mouseMove(grid().viewport(), CellCentre(5, 0));
    QPushButton* button = window->Table->cmdFixedRow;
    ASSERT_TRUE(OwnVisible(button));
    EXPECT_EQ(button->text(), "5");
    EXPECT_EQ(window->PointerRow, 5);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(window->RowPosition, 5);
    EXPECT_EQ(window->Table->HighlightedRow, 5);
    EXPECT_EQ(window->TreeString, "SET_V");
    EXPECT_EQ(grid().cellBackColor(5, 1), QColor(0, 255, 0));
    EXPECT_EQ(grid().cellBackColor(2, 1), QColor(255, 255, 255));

    QTest::mouseMove(grid().viewport(), CellCentre(5, 2));
    EXPECT_FALSE(OwnVisible(button));
}

// With rows 1 to 9 named, a click on the tree's first node moves the highlight to row 10, the
// first empty one, and clears row 2.
TEST_F(TableMenus, ATreeClickPaintsTheNextFreeRow) {
    Fill(2);
    window->Command_TreeView_NodeClick(window->Command_TreeView->topLevelItem(0));
    EXPECT_EQ(window->RowPosition, 10);
    EXPECT_EQ(window->Table->HighlightedRow, 10);
    EXPECT_EQ(grid().cellBackColor(10, 1), QColor(0, 255, 0));
    EXPECT_EQ(grid().cellBackColor(2, 1), QColor(255, 255, 255));
}
