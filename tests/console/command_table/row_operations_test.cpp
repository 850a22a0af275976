// Row operations and pointer handling of the command table, on real widgets
// (offscreen): a tab container with the table's page, the parameter panel
// on its viewport, and a pop-up menu wired as the main window wires it.
#include "command_table/row_operations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <memory>
#include <vector>

#include "panels/parameter_panel.h"
#include "platform/picture_box.h"
#include "platform/popup_menu.h"
#include "platform/tab_container.h"
#include "platform/twips.h"
#include "platform/visibility.h"

namespace {

// The highlighted active row is painted this green.
const QColor kGreen(0, 255, 0);
// Other data rows are painted this white.
const QColor kWhite(255, 255, 255);

// One recorded ShowCommandPanel call. panelReady is read inside the call, so tests can show that
// the flag is false while a panel is built.
struct PanelCall {
    QString key;
    bool fromRow;
    bool panelReady;  // PanelReadyFlag during the call
};

// Builds the widgets in the same layout the main window uses: the parameter panel inside two
// picture boxes on the left, and a tab container whose second page holds the command table on the
// right. It also wires a pop-up menu and replaces the row operations' callbacks with recorders.
class Rows : public ::testing::Test {
  protected:
    Rows() {
        window.resize(1100, 500);
        BasePicture = new PictureBox(&window);
        BasePicture->setGeometry(0, 0, 300, 430);
        InnerPicture = new PictureBox(BasePicture);
        InnerPicture->setGeometry(2, 2, 296, 426);
        // The panel is placed in the inner picture. Its Frame_Input, value combos and card combo
        // are then handed to the row operations.
        panel = std::make_unique<ParameterPanel>(InnerPicture);

        SSTab2 = new TabContainer(&window);
        SSTab2->setGeometry(305, 0, 700, 430);
        SSTab2->addTab(new QWidget, QStringLiteral(" Current Readings"));
        auto* page = new QWidget;
        SSTab2->addTab(page, QStringLiteral("Batch / Macro"));
        // The table's page is made current so the grid is visible and can take mouse events.
        SSTab2->setCurrentIndex(1);
        // Receives the fixture's RowPosition and ColumnPosition. Activate sets these, and tests
        // read them back to see where clicks and row operations moved the active cell.
        table = std::make_unique<CommandTable>(page, RowPosition, ColumnPosition);

        popup = new QMenu(QStringLiteral("Popup"), &window);
        const auto item = [this](const char* name, const char* caption,
                                 void (RowOperations::*op)()) {
            QAction* a = popup->addAction(QString::fromLatin1(caption));
            a->setObjectName(QString::fromLatin1(name));
            // ops is created only after the items, so the connection reads ops when the item is
            // triggered, not when it is connected.
            QObject::connect(a, &QAction::triggered, [this, op] { (ops.get()->*op)(); });
        };
        item("ClearContents", "Clear Contents", &RowOperations::ClearContentOfActiveRow);
        item("DeleteRow", "Delete Row", &RowOperations::DeleteActiveRow);
        item("InsertRow", "Insert New Row", &RowOperations::InsertNewRow);

        ops = std::make_unique<RowOperations>(
            RowOperations::Controls{*table, *popup, *SSTab2, *BasePicture, *InnerPicture,
                                    *panel->Frame_Input, *panel->cbo_Write[2], *panel->cbo_Write[3],
                                    *panel->CardNo_ComboBox},
            RowOperations::Variables{ClickFlexFlag, PanelReadyFlag, PointerRow});
        ops->Connect();
        // Enables Send from EnableSendButton. The panel-mouse test sets the button to the opposite
        // state first, so a call shows up as a change.
        ops->SendFollowsReadyFlag = [this] { panel->Send_Button->setEnabled(EnableSendButton); };
        ops->ShowCommandPanel = [this](const QString& key, bool fromRow) {
            panelCalls.push_back({key, fromRow, PanelReadyFlag});
            // Appends to the same log as the other recorders so tests can check call order.
            calls << "ShowCommandPanel";
        };
        ops->ShowCellEditor = [this] {
            editorCells.emplace_back(RowPosition, ColumnPosition);
            calls << "ShowCellEditor";
            // Runs inside the editor call, so a test can change the table at the moment the editor
            // opens.
            if (editorStandIn) editorStandIn();
        };
        ops->LoadTableRowIntoPanel = [this] {
            // A false flag prints as 0, so "ready=0" means the row was loaded while PanelReadyFlag
            // was still clear.
            calls << QStringLiteral("LoadTableRowIntoPanel(ready=%1)").arg(PanelReadyFlag);
        };
        // Instead of showing a real menu, counts each opening and triggers the item whose object
        // name equals popupChoice. An empty choice matches no item, so nothing is triggered.
        SetPopupMenuHandler([this](QMenu& menu, const QPoint&) {
            ++popupsOpened;
            for (QAction* a : menu.actions())
                if (a->objectName() == popupChoice) a->trigger();
        });

        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Called after the window is exposed, so the page size is known. The row button takes its
        // height from the card combo, as checked later.
        table->LayOut(SSTab2->pageSize(), panel->CardNo_ComboBox->height());
    }
    // Clears the handler so a later test cannot call into this destroyed fixture.
    ~Rows() override { SetPopupMenuHandler({}); }

    // Rows 1 to count - 1 named "SET_V" with "p<r>" in column 3, as a table
    // of count rows and 5 columns; row `active` highlighted.
    void Fill(int count, int active) {
        // Rows are set before columns so the new columns cover every row.
        grid().setRows(count);
        table->CreateNewColumn(5);
        for (int r = 1; r < count; ++r) {
            grid().setTextMatrix(r, 1, QStringLiteral("SET_V"));
            grid().setTextMatrix(r, 2, QStringLiteral("1"));
            // "p<r>" marks the row's original index, so after a delete or insert the text in
            // column 3 shows which row moved where: after deleting row 5 of ten, row 5 reads "p6".
            grid().setTextMatrix(r, 3, QStringLiteral("p%1").arg(r));
        }
        // Writes row numbers in column 0, which the delete and insert tests check after
        // renumbering.
        table->RowIndexNumberDisplay();
        Activate(active, 1);
    }
    void Activate(int row, int col) {
        RowPosition = static_cast<int16_t>(row);
        ColumnPosition = static_cast<int16_t>(col);
        // Both positions are set before highlighting so the highlighted row matches RowPosition.
        table->HighlightActiveRow();
    }
    FlexGrid& grid() { return *table->MSFlexGrid1; }
    QPoint CellCentre(int r, int c) {
        // Returns the centre in viewport coordinates, which is what the mouse helpers need for
        // hits on the grid.
        return grid().visualRect(grid().model()->index(r, c)).center();
    }
    void Click(int r, int c) {
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, CellCentre(r, c));
    }
    void RightClick(int r, int c) {
        QTest::mouseClick(grid().viewport(), Qt::RightButton, {}, CellCentre(r, c));
    }
    // Every text of the grid.
    QStringList Texts() {
        QStringList all;
        for (int r = 0; r < grid().rows(); ++r)
            for (int c = 0; c < grid().cols(); ++c) all << grid().textMatrix(r, c);
        return all;
    }
    QColor RowColour(int r) {
        // Compares columns 1 to last with column 1, leaving out the row-number column. A row
        // painted only partly gives an invalid colour, which equals neither kGreen nor kWhite.
        const QColor first = grid().cellBackColor(r, 1);
        for (int c = 2; c < grid().cols(); ++c)
            if (grid().cellBackColor(r, c) != first) return QColor();
        return first;
    }
    void ShowEditors() {
        // All three cell editors are shown so a test can check whether the action under test hides
        // them.
        table->Column1_FlexGrid->show();
        table->rComboBox_FlexGrid->show();
        table->writeComboBox_FlexGrid->show();
    }
    bool EditorsHidden() {
        // True only when all three editors are hidden.
        return !OwnVisible(table->Column1_FlexGrid) && !OwnVisible(table->rComboBox_FlexGrid) &&
               !OwnVisible(table->writeComboBox_FlexGrid);
    }
    static void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button = Qt::NoButton) {
        // A fixed point near the widget's corner; the tests here only check what a move or click
        // does, not where it lands.
        const QPointF pos(3, 3);
        QMouseEvent event(
            type, pos, w->mapToGlobal(pos), button,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
            Qt::NoModifier);
        // Sent straight to the widget, so it reaches that widget even where a child covers the
        // point.
        QApplication::sendEvent(w, &event);
    }

    QWidget window;
    PictureBox* BasePicture = nullptr;
    PictureBox* InnerPicture = nullptr;
    std::unique_ptr<ParameterPanel> panel;
    TabContainer* SSTab2 = nullptr;
    QMenu* popup = nullptr;
    // The grid's first data row. Row 0 is the header.
    int16_t RowPosition = 1;
    int16_t ColumnPosition = 1;
    bool ClickFlexFlag = false;
    // Starts true, so a test that finds it false after an action knows the action cleared it.
    bool PanelReadyFlag = true;
    bool EnableSendButton = false;
    int32_t PointerRow = 0;
    // Declared after the fields it was given, so it is destroyed before them. ops, declared last,
    // is destroyed before the table it holds.
    std::unique_ptr<CommandTable> table;
    std::unique_ptr<RowOperations> ops;

    std::vector<PanelCall> panelCalls;
    std::vector<std::pair<int, int>> editorCells;
    QStringList calls;
    // Empty by default; set by the click test to blank the clicked row while the editor opens.
    std::function<void()> editorStandIn;
    // Object name of the popup item to trigger; empty means none.
    QString popupChoice;
    int popupsOpened = 0;
};

}  // namespace

TEST_F(Rows, ClearBlanksTheHighlightedRowAndKeepsTheColumns) {
    Fill(12, 5);
    // Widens the table to 10 columns so clearing has extra cells in columns 4 to 9 to blank.
    table->CreateNewColumn(10);
    for (int c = 4; c < 10; ++c) grid().setTextMatrix(5, c, QStringLiteral("x"));
    ShowEditors();
    ops->ClearContentOfActiveRow();
    EXPECT_EQ(grid().cols(), 10);
    EXPECT_EQ(grid().textMatrix(5, 0), "5");
    // Columns 1 to 9 are blanked, while column 0 keeps the number 5 and the width stays 10.
    for (int c = 1; c < 10; ++c) EXPECT_EQ(grid().textMatrix(5, c), "") << c;
    EXPECT_EQ(grid().textMatrix(4, 3), "p4");
    EXPECT_EQ(grid().textMatrix(6, 3), "p6");
    EXPECT_EQ(grid().rows(), 12);
    EXPECT_TRUE(EditorsHidden());
    // Clearing a row never asks for a panel.
    EXPECT_TRUE(panelCalls.empty());
}

TEST_F(Rows, DeleteRemovesTheHighlightedRow) {
    struct Case {
        const char* what;
        int rows;
        int active;
        int rowsAfter;
        int activeAfter;
        // For example, deleting row 5 of 9 data rows moves row 6's "p6" up into row 5, which stays
        // active.
        const char* activeText;  // column 3 of the active row afterwards
        // The former active row's position that must turn white after the move. 0 skips the check.
        int whiteRow;            // painted white afterwards, 0 for none
    };
    const Case cases[] = {
        {"row 5 of 9", 10, 5, 9, 5, "p6", 4},
        {"row 1", 10, 1, 9, 1, "p2", 0},
        {"the last row", 10, 9, 9, 8, "p8", 0},
        {"the only data row stays", 2, 1, 2, 1, "p1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fill writes only columns 0 to 3 of data rows, so stale texts from a previous case are
        // cleared first.
        grid().clearCells();
        Fill(c.rows, c.active);
        ShowEditors();

        ops->DeleteActiveRow();

        EXPECT_EQ(grid().rows(), c.rowsAfter);
        EXPECT_EQ(RowPosition, c.activeAfter);
        EXPECT_EQ(table->HighlightedRow, c.activeAfter);
        EXPECT_EQ(grid().textMatrix(c.activeAfter, 3), c.activeText);
        EXPECT_EQ(RowColour(c.activeAfter), kGreen);
        if (c.whiteRow) {
            EXPECT_EQ(RowColour(c.whiteRow), kWhite);
        }
        // The grid's own current row follows the new active row.
        EXPECT_EQ(grid().row(), c.activeAfter);
        for (int r = 1; r < grid().rows(); ++r)
            EXPECT_EQ(grid().textMatrix(r, 0), QString::number(r));
        EXPECT_TRUE(EditorsHidden());
    }
}

TEST_F(Rows, InsertGivesAnEmptyGreenRowAtTheHighlightedRow) {
    Fill(10, 3);
    ShowEditors();
    ops->InsertNewRow();
    EXPECT_EQ(grid().rows(), 11);
    // Inserting at the highlighted row 3 gives an empty row 3 and pushes the old row 3 ("p3") down
    // to row 4.
    for (int c = 1; c < grid().cols(); ++c) EXPECT_EQ(grid().textMatrix(3, c), "");
    EXPECT_EQ(RowColour(3), kGreen);
    EXPECT_EQ(grid().textMatrix(4, 3), "p3");
    EXPECT_EQ(RowColour(4), kWhite);
    // Rows above the insertion point stay where they are.
    EXPECT_EQ(grid().textMatrix(2, 3), "p2");
    EXPECT_EQ(RowPosition, 3);
    EXPECT_EQ(table->HighlightedRow, 3);
    for (int r = 1; r < 11; ++r) EXPECT_EQ(grid().textMatrix(r, 0), QString::number(r));
    EXPECT_TRUE(EditorsHidden());
    EXPECT_TRUE(panelCalls.empty());
}

TEST_F(Rows, LeavingARowWithoutACommandNameErasesIt) {
    struct Case {
        const char* name;  // column 1 of the active row 3
        bool erased;
    };
    // Matching is case sensitive: "set_v" is erased like an empty name, while SET_V and MP_CALL
    // stay.
    const Case cases[] = {{"set_v", true}, {"SET_V", false}, {"", true}, {"MP_CALL", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid().clearCells();
        Fill(10, 3);
        grid().setTextMatrix(3, 1, QString::fromLatin1(c.name));
        // Clicking row 7 makes row 3 the row being left.
        Click(7, 2);
        EXPECT_EQ(RowPosition, 7);
        // The row number in column 0 survives erasing.
        EXPECT_EQ(grid().textMatrix(3, 0), "3");
        EXPECT_EQ(grid().textMatrix(3, 1), c.erased ? "" : c.name);
        EXPECT_EQ(grid().textMatrix(3, 2), c.erased ? "" : "1");
        EXPECT_EQ(grid().textMatrix(3, 3), c.erased ? "" : "p3");
        EXPECT_EQ(grid().textMatrix(7, 1), "SET_V");
    }
}

TEST_F(Rows, AClickOpensTheEditorAndShowsAnotherNamedRowsPanel) {
    struct Case {
        const char* what;
        int clickRow;
        const char* clickRowName;
        bool editorBlanksRow;  // the editor stands in for "Wrong CommandName"
        bool panelShown;
    };
    const Case cases[] = {
        {"another named row", 7, "MP_CALL", false, true},
        {"the same row", 3, "SET_V", false, false},
        {"an empty row", 7, "", false, false},
        {"a row the editor blanks", 7, "Set_V", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid().clearCells();
        Fill(10, 3);
        if (c.clickRow != 3)
            grid().setTextMatrix(c.clickRow, 1, QString::fromLatin1(c.clickRowName));
        panelCalls.clear();
        editorCells.clear();
        calls.clear();
        editorStandIn = c.editorBlanksRow
                            ? std::function<void()>([this] { table->ClearRowFromColumn(1); })
                            : std::function<void()>();
        ShowEditors();
        const QStringList before = Texts();

        // Clicks column 4 while row 3 is the highlighted row.
        Click(c.clickRow, 4);

        EXPECT_TRUE(ClickFlexFlag);
        EXPECT_EQ(RowPosition, c.clickRow);
        EXPECT_EQ(ColumnPosition, 4);
        EXPECT_EQ(table->HighlightedRow, c.clickRow);
        EXPECT_EQ(RowColour(c.clickRow), kGreen);
        EXPECT_TRUE(EditorsHidden());
        ASSERT_EQ(editorCells.size(), 1u);
        EXPECT_EQ(editorCells[0], std::make_pair(c.clickRow, 4));
        // After any click, PanelReadyFlag ends true.
        EXPECT_TRUE(PanelReadyFlag);
        if (c.panelShown) {
            ASSERT_EQ(panelCalls.size(), 1u);
            EXPECT_EQ(panelCalls[0].key, c.clickRowName);
            EXPECT_TRUE(panelCalls[0].fromRow);
            // During the panel call, PanelReadyFlag is false, and it stays false while the row is
            // loaded into the panel.
            EXPECT_FALSE(panelCalls[0].panelReady);
            // Order: editor first, then the panel, then the row is loaded into the panel.
            EXPECT_EQ(calls, (QStringList{"ShowCellEditor", "ShowCommandPanel",
                                          "LoadTableRowIntoPanel(ready=0)"}));
            // The panel is built without writing into the table.
            EXPECT_EQ(Texts(), before);  // nothing written into the table
        } else {
            EXPECT_TRUE(panelCalls.empty());
            EXPECT_EQ(calls, QStringList{"ShowCellEditor"});
        }
    }
}

TEST_F(Rows, WriteMdRowsOpenTheEditorOfTheValueColumnThatApplies) {
    struct Case {
        const char* number;  // column 3
        int column;
        bool editor;
    };
    // Column 3's number picks which of columns 4 and 5 opens an editor. "1023", "0", "" and "abc"
    // open column 4, while "1024" and "1023.5" open column 5. Columns 3 and 6 always open one.
    const Case cases[] = {
        {"1023", 5, false}, {"1023", 4, true},    {"1024", 5, true},   {"1024", 4, false},
        {"1023", 3, true},  {"1024", 6, true},    {"", 5, false},      {"", 4, true},
        {"abc", 4, true},   {"1023.5", 4, false}, {"1023.5", 5, true}, {"0", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " column " + std::to_string(c.column));
        grid().clearCells();
        Fill(10, 2);
        // Widens the table to 7 columns so columns 4 to 6 exist to click.
        table->CreateNewColumn(7);
        grid().setTextMatrix(6, 1, QStringLiteral("WRITE_MD"));
        grid().setTextMatrix(6, 3, QString::fromLatin1(c.number));
        // Row 6 is made active first, so the click stays on the same row and no row is left.
        Activate(6, 3);
        editorCells.clear();
        Click(6, c.column);
        EXPECT_EQ(editorCells.size(), c.editor ? 1u : 0u);
        // ColumnPosition follows the click whether or not an editor opens.
        EXPECT_EQ(ColumnPosition, c.column);
    }
}

TEST_F(Rows, AClickEnablesTheFirstDisabledValueComboExceptOnWriteMdRows) {
    struct Case {
        const char* name;
        bool cbo2Before, cbo3Before;
        bool cbo2After, cbo3After;
    };
    // Each click enables at most one combo, the first disabled one in the order cbo_Write[2],
    // cbo_Write[3]. On a WRITE_MD row, neither combo changes.
    const Case cases[] = {
        {"SET_V", false, false, true, false},     {"SET_V", true, false, true, true},
        {"SET_V", true, true, true, true},        {"READ_MD", false, true, true, true},
        {"WRITE_MD", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid().clearCells();
        Fill(10, 2);
        grid().setTextMatrix(5, 1, QString::fromLatin1(c.name));
        panel->cbo_Write[2]->setEnabled(c.cbo2Before);
        panel->cbo_Write[3]->setEnabled(c.cbo3Before);
        Click(5, 2);
        EXPECT_EQ(panel->cbo_Write[2]->isEnabled(), c.cbo2After);
        EXPECT_EQ(panel->cbo_Write[3]->isEnabled(), c.cbo3After);
    }
}

TEST_F(Rows, RightClickOpensThePopupAndItsItemsActOnTheHighlightedRow) {
    Fill(12, 4);
    popupChoice = "DeleteRow";
    ShowEditors();
    // The right click lands on row 9, but the delete removes the highlighted row 4.
    RightClick(9, 2);
    EXPECT_EQ(popupsOpened, 1);
    EXPECT_EQ(grid().rows(), 11);
    EXPECT_EQ(grid().textMatrix(4, 3), "p5");  // row 4 went
    // Rows after 4 moved up one: row 9 now holds "p10".
    EXPECT_EQ(grid().textMatrix(9, 3), "p10");
    EXPECT_EQ(RowColour(4), kGreen);
    EXPECT_EQ(RowPosition, 4);
    EXPECT_TRUE(EditorsHidden());
    EXPECT_TRUE(panelCalls.empty());
    EXPECT_TRUE(editorCells.empty());

    // Without a choice only the grid's current row moves.
    popupChoice.clear();
    // With no item chosen, only the grid's current row moves to 7; the highlight and RowPosition
    // stay on 4.
    RightClick(7, 3);
    EXPECT_EQ(popupsOpened, 2);
    EXPECT_EQ(grid().row(), 7);
    EXPECT_EQ(RowPosition, 4);
    EXPECT_EQ(table->HighlightedRow, 4);
    EXPECT_EQ(RowColour(4), kGreen);
    EXPECT_EQ(RowColour(7), kWhite);

    // "Insert New Row" and "Clear Contents" act on the highlighted row too.
    popupChoice = "InsertRow";
    // Inserting at the highlighted row 4 pushes "p5" to row 5.
    RightClick(8, 2);
    EXPECT_EQ(grid().rows(), 12);
    EXPECT_EQ(grid().textMatrix(4, 1), "");
    EXPECT_EQ(grid().textMatrix(5, 3), "p5");
    popupChoice = "ClearContents";
    // A name is written into row 4 so clearing it shows.
    grid().setTextMatrix(4, 1, QStringLiteral("SET_V"));
    RightClick(8, 2);
    EXPECT_EQ(grid().textMatrix(4, 1), "");
    // Row 8, the clicked row, keeps its texts.
    EXPECT_EQ(grid().textMatrix(8, 3), "p8");

    // Other buttons open nothing.
    QTest::mouseClick(grid().viewport(), Qt::MiddleButton, {}, CellCentre(3, 2));
    EXPECT_EQ(popupsOpened, 4);
}

TEST_F(Rows, TheRowButtonFollowsThePointerOverTheNumberColumn) {
    Fill(30, 2);
    QPushButton* button = table->cmdFixedRow;
    const int rowHeight = grid().rowHeight(1);
    ASSERT_GT(rowHeight, 0);

    // The first visible row, at the top and after scrolling.
    struct Case {
        int topRow;
        int rowInView;  // 0 for the first row in view
        const char* caption;
    };
    // The caption is the top row plus the row's position in view: top row 5 with the pointer on
    // the third visible row gives "7".
    for (const Case& c : {Case{1, 0, "1"}, Case{5, 0, "5"}, Case{5, 2, "7"}}) {
        SCOPED_TRACE(c.caption);
        grid().setTopRow(c.topRow);
        ASSERT_EQ(grid().topRow(), c.topRow);
        ShowEditors();
        // A move into column 0 at the middle of the chosen row in view.
        QTest::mouseMove(grid().viewport(), QPoint(5, rowHeight * c.rowInView + rowHeight / 2));
        EXPECT_TRUE(ClickFlexFlag);
        EXPECT_TRUE(OwnVisible(button));
        EXPECT_EQ(button->text(), c.caption);
        EXPECT_EQ(PointerRow, QString::fromLatin1(c.caption).toInt());
        // The button matches column 0's width and the card combo's height passed to LayOut.
        EXPECT_EQ(button->width(), grid().columnWidth(0));
        EXPECT_EQ(button->height(), panel->CardNo_ComboBox->height());
        EXPECT_TRUE(EditorsHidden());

        // Right of column 0 the button goes; the editors stay.
        ShowEditors();
        // Moving right of column 0 hides only the button; the editors shown just before stay
        // visible.
        QTest::mouseMove(grid().viewport(), QPoint(grid().columnWidth(0) + 5, rowHeight / 2));
        EXPECT_FALSE(OwnVisible(button));
        EXPECT_TRUE(OwnVisible(table->Column1_FlexGrid));
    }

    // Over the header row: no button, the editors hidden.
    grid().setTopRow(1);
    ShowEditors();
    // Called directly with twip coordinates that fall in the header row.
    grid().MouseMove(0, 0, 75, 75);
    EXPECT_FALSE(OwnVisible(button));
    EXPECT_TRUE(EditorsHidden());

    // Below the last row: no button.
    grid().setRows(4);
    // 8.5 row heights down, while the grid now has only the header and three data rows.
    grid().MouseMove(0, 0, 75, PixelsToTwips(grid().rowHeight(1)) * 8.5);
    EXPECT_FALSE(OwnVisible(button));

    // Scrolling puts the button and the editors away.
    grid().setRows(30);
    QTest::mouseMove(grid().viewport(), QPoint(5, rowHeight / 2));
    ASSERT_TRUE(OwnVisible(button));
    ShowEditors();
    // Scrolling with the pointer still placed hides both the button and the editors.
    grid().setTopRow(10);
    EXPECT_FALSE(OwnVisible(button));
    EXPECT_TRUE(EditorsHidden());
}

TEST_F(Rows, TheRowButtonMakesItsRowActive) {
    struct Case {
        const char* what;
        int pointerRow;
        const char* name;  // column 1 of that row
        bool panelShown;
    };
    const Case cases[] = {
        {"another named row", 6, "MP_CALL", true},
        {"the active row", 2, "SET_V", false},
        {"an empty row: the panel is hidden", 6, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid().clearCells();
        Fill(12, 2);
        grid().setTextMatrix(c.pointerRow, 1, QString::fromLatin1(c.name));
        ColumnPosition = 4;
        panelCalls.clear();
        editorCells.clear();
        calls.clear();

        // Hovering over column 0 of the row puts the button on that row with its number.
        QTest::mouseMove(grid().viewport(),
                         grid().visualRect(grid().model()->index(c.pointerRow, 0)).center());
        ASSERT_TRUE(OwnVisible(table->cmdFixedRow));
        ASSERT_EQ(table->cmdFixedRow->text(), QString::number(c.pointerRow));
        QTest::mouseClick(table->cmdFixedRow, Qt::LeftButton);

        EXPECT_EQ(RowPosition, c.pointerRow);
        EXPECT_EQ(table->HighlightedRow, c.pointerRow);
        EXPECT_EQ(RowColour(c.pointerRow), kGreen);
        // The editor opens at column 0 of the row, and ColumnPosition is then set back to 4.
        EXPECT_EQ(ColumnPosition, 4);  // restored
        ASSERT_EQ(editorCells.size(), 1u);
        EXPECT_EQ(editorCells[0], std::make_pair(c.pointerRow, 0));
        EXPECT_TRUE(PanelReadyFlag);
        if (c.panelShown) {
            ASSERT_EQ(panelCalls.size(), 1u);
            EXPECT_EQ(panelCalls[0].key, c.name);
            EXPECT_TRUE(panelCalls[0].fromRow);
            EXPECT_FALSE(panelCalls[0].panelReady);
            // The row is loaded last, with PanelReadyFlag still clear.
            EXPECT_EQ(calls.last(), "LoadTableRowIntoPanel(ready=0)");
        } else {
            EXPECT_TRUE(panelCalls.empty());
        }
    }
}

TEST_F(Rows, TheRowButtonOfARowThatIsGoneDoesNothing) {
    Fill(12, 2);
    QTest::mouseMove(grid().viewport(), grid().visualRect(grid().model()->index(11, 0)).center());
    // PointerRow still names row 11 after the grid is cut to 8 rows below.
    ASSERT_EQ(PointerRow, 11);
    grid().setRows(8);
    QTest::mouseClick(table->cmdFixedRow, Qt::LeftButton);
    // The click on a row that no longer exists changes nothing: row 2 stays active and no editor
    // or panel is called.
    EXPECT_EQ(RowPosition, 2);
    EXPECT_TRUE(editorCells.empty());
    EXPECT_TRUE(panelCalls.empty());
}

TEST_F(Rows, RightClickOnTheRowButtonOpensThePopup) {
    Fill(12, 3);
    QTest::mouseMove(grid().viewport(), grid().visualRect(grid().model()->index(8, 0)).center());
    ASSERT_TRUE(OwnVisible(table->cmdFixedRow));
    popupChoice = "DeleteRow";
    // The popup acts on the highlighted row 3, not on row 8 under the button.
    QTest::mouseClick(table->cmdFixedRow, Qt::RightButton);
    EXPECT_EQ(popupsOpened, 1);
    EXPECT_EQ(grid().textMatrix(3, 3), "p4");  // the highlighted row 3 went
    EXPECT_EQ(RowPosition, 3);
    EXPECT_TRUE(panelCalls.empty());
}

TEST_F(Rows, TheTabStripAndThePanelPutTheEditorsAway) {
    ShowEditors();
    // A press on the tab strip hides the editors.
    QTest::mousePress(SSTab2->tabBar(), Qt::LeftButton, {}, SSTab2->tabBar()->tabRect(1).center());
    EXPECT_TRUE(EditorsHidden());

    struct Case {
        const char* what;
        QWidget* widget;
        QEvent::Type type;
        Qt::MouseButton button;
        bool hidesEditors;
        bool setsSend;
    };
    // Events go to the outer picture, the inner picture and the input frame. Every one clears
    // ClickFlexFlag. Only the frame move hides the editors, and only moves over the inner picture
    // and the frame reset the Send button.
    const Case cases[] = {
        {"viewport move", BasePicture, QEvent::MouseMove, Qt::NoButton, false, false},
        {"viewport click", BasePicture, QEvent::MouseButtonRelease, Qt::LeftButton, false, false},
        {"sheet move", InnerPicture, QEvent::MouseMove, Qt::NoButton, false, true},
        {"frame move", panel->Frame_Input, QEvent::MouseMove, Qt::NoButton, true, true},
    };
    for (const Case& c : cases) {
        for (bool ready : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (ready ? " ready" : " locked"));
            ClickFlexFlag = true;
            EnableSendButton = ready;
            // The button starts opposite to EnableSendButton, so any reset of it shows up in the
            // check below.
            panel->Send_Button->setEnabled(!ready);
            ShowEditors();
            if (c.type == QEvent::MouseButtonRelease)
                SendMouse(c.widget, QEvent::MouseButtonPress, c.button);
            SendMouse(c.widget, c.type, c.button);
            EXPECT_FALSE(ClickFlexFlag);
            EXPECT_EQ(EditorsHidden(), c.hidesEditors);
            EXPECT_EQ(panel->Send_Button->isEnabled(), c.setsSend ? ready : !ready);
        }
    }
}
