// The command-group combo, the command tree and a click on a node.
#include "main_window/command_tree.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>
#include <algorithm>
#include <map>

#include "encoding/command_catalogue.h"
#include "main_window/command_groups.h"
#include "main_window/main_window.h"
#include "platform/flex_grid/flex_grid.h"
#include "platform/program.h"
#include "scripted_messages.h"

namespace {

// Node texts with their children in brackets, and the expanded folders.
QString Describe(const QTreeWidget* tree) {
    // Walks the top level and its direct children only; a folder reads " +[" when expanded and "
    // -[" when collapsed, as in "SOFTWARE LIMITS +[SET_SLMT, CLEAR_SLMT]".
    QStringList parts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        QString text = item->text(0);
        if (item->childCount() > 0) {
            QStringList children;
            for (int k = 0; k < item->childCount(); ++k) children << item->child(k)->text(0);
            text += (item->isExpanded() ? " +[" : " -[") + children.join(", ") + "]";
        }
        parts << text;
    }
    return parts.join(", ");
}

// Counts top-level nodes plus their direct children, one level deep, so each folder counts as one
// node beside its children.
int CountNodes(const QTreeWidget* tree) {
    int n = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        n += 1 + tree->topLevelItem(i)->childCount();
    return n;
}

// A group's nodes by key, a folder's children in brackets.
QString Keys(const CommandGroup& group) {
    // Uses node keys, not display texts, so folders appear by key such as C92, and the END IF node
    // appears as MP_IF_END.
    QStringList parts;
    for (const CommandTreeNode& node : group.nodes) {
        QString text = node.key;
        if (!node.children.empty()) {
            QStringList children;
            for (const CommandTreeNode& child : node.children) children << child.key;
            text += " [" + children.join(", ") + "]";
        }
        parts << text;
    }
    return parts.join(", ");
}

// The catalogue group of a name, or 0 when the catalogue has no such command.
int CatalogueGroup(QStringView name) {
    const CommandEntry* command = FindCommand(name);
    return command ? command->group : 0;
}

// A fresh shown main window for each test, with scripted message boxes; TearDown destroys the
// window before calling ClearProgramEnding.
class CommandTree : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<MotionControlProgrammTest>();
        window->show();
    }
    void TearDown() override {
        window.reset();
        ClearProgramEnding();
    }
    ScriptedMessages messages;
    std::unique_ptr<MotionControlProgrammTest> window;
};

}  // namespace

TEST_F(CommandTree, StartsWithTheMacroProgramGroup) {
    ImageComboBox* combo = window->cboCmdStructure;
    // Eleven groups, the last of them (index 10) selected at start.
    ASSERT_EQ(combo->count(), 11);
    EXPECT_EQ(combo->selectedIndex(), 10);
    EXPECT_EQ(combo->text(), "Macro Program Functions");
    EXPECT_FALSE(combo->itemIcon(10).isNull());
    EXPECT_EQ(Describe(window->Command_TreeView),
              "MP_CALL, CREATE  MACRO: +[MP_CREATE, MP_CLOSE], CREATE  ISR: +[ISR_CREATE, "
              "ISR_CLOSE], MP_SET_VAR, MP_SET_RVAR, MP_VAR_CALCULATE, FOR - NEXT  LOOP: +[FOR, "
              "NEXT], IF - CONDITION: +[IF, ELSE, END IF], MP_TIMER, MP_STOP_WAIT, MP_SET_RINT");
    // A node shows a caption but carries its key under Qt::UserRole: "END IF" carries MP_IF_END.
    const QTreeWidgetItem* endIf = window->Command_TreeView->topLevelItem(7)->child(2);
    EXPECT_EQ(endIf->data(0, Qt::UserRole).toString(), "MP_IF_END");
}

TEST_F(CommandTree, EveryGroupBuildsItsTree) {
    // Node counts per group include folders, listed in combo order.
    const std::pair<const char*, int> counts[] = {
        {"Basic Setting Functions", 33},      {"Status Functions", 8},
        {"Torvo DIO Functions", 2},           {"Automatic Homing Functions", 4},
        {"Single Axis Motion Functions", 11}, {"Interpolation Functions", 15},
        {"Continuous Interpolation", 18},     {"Synchronous Action", 5},
        {"Interrupt Control Functions", 7},   {"Other Functions", 9},
        {"Macro Program Functions", 20}};
    int total = 0;
    for (const auto& [caption, nodes] : counts) {
        SCOPED_TRACE(caption);
        window->LoadCommandTree(caption);
        EXPECT_EQ(CountNodes(window->Command_TreeView), nodes);
        // Loading the same caption again gives the same count, so a load replaces the tree rather
        // than adding to it.
        window->LoadCommandTree(caption);  // again: the same tree
        EXPECT_EQ(CountNodes(window->Command_TreeView), nodes);
        total += nodes;
    }
    // The 117 command nodes match the catalogue commands with a group; the 15 folders are the
    // folder keys counted in CommandGroups.
    EXPECT_EQ(total, 132);  // 117 command nodes and 15 folders
    EXPECT_TRUE(messages.shown.empty());

    window->LoadCommandTree("Basic Setting Functions");
    const QString basic = Describe(window->Command_TreeView);
    EXPECT_TRUE(basic.contains("SOFTWARE LIMITS +[SET_SLMT, CLEAR_SLMT]"));
    EXPECT_TRUE(basic.contains("bVAR -[READ_bVAR, WRITE_bVAR], VAR -[READ_VAR, WRITE_VAR]"));
    // Command nodes need not have an icon: RESET_CARD at row 0 has none while SET_PULSE_MODE at
    // row 2 has one.
    EXPECT_TRUE(window->Command_TreeView->topLevelItem(0)->icon(0).isNull());   // RESET_CARD
    EXPECT_FALSE(window->Command_TreeView->topLevelItem(2)->icon(0).isNull());  // SET_PULSE_MODE
}

TEST_F(CommandTree, AnUnknownCaptionLeavesTheTreeEmpty) {
    // Captions match exactly: a lower-case caption finds no group, empties the tree and shows one
    // "Functions not defined" box with an empty title and an Ok button.
    window->LoadCommandTree("basic setting functions");
    EXPECT_EQ(window->Command_TreeView->topLevelItemCount(), 0);
    ASSERT_EQ(messages.texts(), QStringList{"Functions not defined"});
    EXPECT_EQ(messages.shown[0].title, "");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
}

TEST_F(CommandTree, TheOperatorsPickRebuildsTheTree) {
    ImageComboBox* combo = window->cboCmdStructure;
    // Picking the third combo entry with the pointer is enough to rebuild the tree from that
    // group, which holds the two TORVO nodes.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(Describe(window->Command_TreeView), "TORVO_IN, TORVO_OUT");
}

TEST_F(CommandTree, PointerOverTheTreeHidesTheCellEditors) {
    window->Table->Column1_FlexGrid->show();
    window->Table->writeComboBox_FlexGrid->show();
    // Moving the pointer over the tree, with no click, hides both cell editors that were shown.
    QTest::mouseMove(window->Command_TreeView->viewport(), QPoint(20, 20));
    EXPECT_TRUE(window->Table->Column1_FlexGrid->isHidden());
    EXPECT_TRUE(window->Table->writeComboBox_FlexGrid->isHidden());
}

TEST(CommandGroups, EveryCommandHasOneNodeInItsCatalogueGroup) {
    // Groups are numbered 1 to 11 and stored at index g - 1; catalogue group 0 means the command
    // has no node.
    const std::vector<CommandGroup>& groups = CommandGroups();
    ASSERT_EQ(groups.size(), 11u);
    std::map<QString, std::vector<int>> placed;  // command name -> groups holding it
    std::map<QString, int> folders;              // folder key -> groups holding it
    for (int g = 1; g <= 11; ++g) {
        for (const CommandTreeNode& node : groups[g - 1].nodes) {
            // Top-level leaves and folder children are recorded as commands; folder keys are
            // counted apart, since they name no command.
            if (node.children.empty()) placed[node.key].push_back(g);
            if (!node.children.empty()) ++folders[node.key];
            for (const CommandTreeNode& child : node.children) placed[child.key].push_back(g);
        }
    }
    int withNode = 0;
    for (const CommandEntry& e : CommandCatalogue()) {
        SCOPED_TRACE(e.nameText().toStdString());
        if (e.group == 0) {
            EXPECT_FALSE(placed.contains(e.nameText()));
            continue;
        }
        ++withNode;
        // Each command must sit in its own catalogue group exactly once; a duplicate node would
        // add a second entry to this vector.
        EXPECT_EQ(placed[e.nameText()], std::vector<int>{e.group});
    }
    EXPECT_EQ(withNode, 117);
    // 117 distinct placed names against 117 catalogue commands with a group shows the tree names
    // nothing else.
    EXPECT_EQ(placed.size(), 117u);  // no name outside the catalogue
    // No folder is split between two groups.
    EXPECT_EQ(folders.size(), 15u);
    // Each folder key occurs in exactly one group.
    for (const auto& [key, count] : folders) EXPECT_EQ(count, 1) << key.toStdString();
}

TEST(CommandGroups, TheTreeOrderNamesExactlyTheCatalogueCommandsWithAGroup) {
    // Sorting both sides compares the names only; the tree order itself is not checked here.
    std::vector<QString> order = TreeCommandNames();
    std::vector<QString> catalogue;
    for (const CommandEntry& e : CommandCatalogue())
        if (e.group != 0) catalogue.push_back(e.nameText());
    std::sort(order.begin(), order.end());
    std::sort(catalogue.begin(), catalogue.end());
    EXPECT_EQ(order, catalogue);
}

TEST(CommandGroups, MovingACommandInTheCatalogueMovesItsNode) {
    struct Case {
        const char* name;
        int to;
        int from;
        const char* fromKeys;  // the group it leaves
        const char* toKeys;    // the group it joins
    };
    // A moved node takes its place by the common command order rather than at the end. SET_V leads
    // group 6, and MP_ELSE forms a C92 folder of its own in group 10, while group 11's C92 keeps
    // MP_IF and MP_IF_END.
    const Case cases[] = {
        {"SET_V", 6, 5,
         "NORMAL_SPEED, SET_SV, SET_A, SET_D, SET_K, SET_L, SET_AO, FIXED_MOVE, SET_PULSE, "
         "CONTINUE_MOVE",
         "SET_V, AXIS_ASSIGN, VECTOR_SPEED, SET_VSV, SET_VV, SET_VA, SET_VD, SET_VK, SET_VL, "
         "SET_VAO, LINE_2D, LINE_3D, ARC_CW, ARC_CCW, CIRCLE_CW, CIRCLE_CCW"},
        {"TORVO_OUT", 4, 3, "TORVO_IN", "TORVO_OUT, SET_HV, HOME_LIMIT, SET_HOME_MODE, HOME_START"},
        {"MP_ELSE", 10, 11,
         "MP_CALL, C93 [MP_CREATE, MP_CLOSE], C94 [ISR_CREATE, ISR_CLOSE], MP_SET_VAR, "
         "MP_SET_RVAR, MP_VAR_CALCULATE, C91 [MP_FOR, MP_NEXT], C92 [MP_IF, MP_IF_END], MP_TIMER, "
         "MP_STOP_WAIT, MP_SET_RINT",
         "DRV_HOLD, DRV_START, STOP_WAIT, STOP_SLOWLY, STOP_SUDDENLY, VSTOP_SLOWLY, "
         "VSTOP_SUDDENLY, CLEAR_STOP, INTP_END, C92 [MP_ELSE]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CatalogueGroup(QString::fromLatin1(c.name)), c.from);
        // BuildCommandGroups takes a name-to-group function, so this lambda moves one command and
        // leaves every other to the catalogue.
        const std::vector<CommandGroup> moved = BuildCommandGroups([&](QStringView name) {
            return name == QLatin1String(c.name) ? c.to : CatalogueGroup(name);
        });
        EXPECT_EQ(Keys(moved[c.from - 1]), c.fromKeys);
        EXPECT_EQ(Keys(moved[c.to - 1]), c.toKeys);
        // Moving a command leaves the group captions as CommandGroups has them.
        EXPECT_EQ(moved[c.to - 1].caption, CommandGroups()[c.to - 1].caption);
    }

    // A command the catalogue gives no group has no node.
    const std::vector<CommandGroup> without = BuildCommandGroups(
        [](QStringView name) { return name == u"TORVO_IN" ? 0 : CatalogueGroup(name); });
    // With TORVO_IN given group 0, group 3 (index 2) keeps only TORVO_OUT.
    EXPECT_EQ(Keys(without[2]), "TORVO_OUT");
}

// ---- A click on a node --------------------------------------------------------------------

TEST(NextFreeRow, TheRowAfterTheLastNamedRow) {
    struct Case {
        const char* name;
        // Worked examples: A and B at rows 1 and 2 and C at row 5 give row 6, and an empty header
        // with A at row 2 gives row 3.
        QStringList column1;  // index 0: the header row
        int row;
    };
    const QString h = "Function Name";
    // NextFreeRow returns one past the last non-empty entry from index 1 on, or 1 when none is
    // named; the header at index 0 never counts, and a single blank counts as a name.
    const Case cases[] = {
        {"rows 0, 1, 2 and 5 named of 10", {h, "A", "B", "", "", "C", "", "", "", ""}, 6},
        {"only the header named", {h, "", "", ""}, 1},
        {"the last row named", {h, "A", "", "B"}, 4},
        {"header and one named row", {h, "A"}, 2},
        {"only the header row", {h}, 1},
        {"an empty header: the row after the last named", {"", "", "A", ""}, 3},
        {"nothing named at all", {"", "", ""}, 1},
        {"blanks count as a name", {h, " ", ""}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(NextFreeRow(c.column1), c.row) << c.name;
}

namespace {

// A command table on a shown page, with the node click's peers recorded.
class NodeClick : public ::testing::Test {
  protected:
    // A 30-row grid on a shown page: column 1 of row 0 holds the header, and column 0 numbers
    // every other row.
    void SetUp() override {
        page.resize(400, 300);
        grid = new FlexGrid(30, 3, 1, 1, &page);
        grid->setGeometry(0, 0, 400, 300);
        grid->setTextMatrix(0, 1, "Function Name");
        for (int r = 1; r < grid->rows(); ++r) grid->setTextMatrix(r, 0, QString::number(r));
        page.show();
        // The click writes PanelReadyFlag and RowPosition back into the fixture, as the tests read
        // them afterwards. The callbacks record, in call order, the panel key, whether the panel
        // came from a row, the ready flag at that moment, each renumbering and the highlighted
        // row.
        click = std::make_unique<CommandTreeClick>(CommandTreeClick::Peers{
            PanelReadyFlag,
            RowPosition,
            *grid,
            [this](const QString& key, bool fromRow) {
                calls << QString("panel %1 %2 ready=%3")
                             .arg(key, fromRow ? "row" : "alone", PanelReadyFlag ? "1" : "0");
            },
            [this] {
                calls << "numbers";
                for (int r = 1; r < grid->rows(); ++r)
                    grid->setTextMatrix(r, 0, QString::number(r));
            },
            [this] { calls << QString("highlight %1").arg(RowPosition); },
        });
    }

    // Puts SET_V into column 1 of the given rows, so NextFreeRow treats them as named.
    void Name(std::initializer_list<int> rows) {
        for (int r : rows) grid->setTextMatrix(r, 1, "SET_V");
    }

    QWidget page;
    FlexGrid* grid = nullptr;
    bool PanelReadyFlag = true;
    int16_t RowPosition = 1;
    QStringList calls;
    std::unique_ptr<CommandTreeClick> click;
};

}  // namespace

TEST_F(NodeClick, OpensThePanelWhileNotReadyThenPaintsTheNextFreeRow) {
    Name({1, 2, 5});
    click->NodeClick("MP_IF_END");
    // The panel opens while the ready flag is cleared (ready=0), and the flag is set again
    // afterwards. The highlight then goes to the row after the last named row, 5, and no
    // renumbering is needed.
    EXPECT_EQ(calls, (QStringList{"panel MP_IF_END alone ready=0", "highlight 6"}));
    EXPECT_TRUE(PanelReadyFlag);
    EXPECT_EQ(RowPosition, 6);
    EXPECT_EQ(grid->rows(), 30);
    EXPECT_EQ(grid->topRow(), 1);  // row 6 is in view: no scrolling

    calls.clear();
    grid->setTextMatrix(1, 1, "");
    grid->setTextMatrix(2, 1, "");
    grid->setTextMatrix(5, 1, "");
    // With the named rows cleared, the next free row is 1.
    click->NodeClick("D1");  // a folder key moves the active row as well
    EXPECT_EQ(calls, (QStringList{"panel D1 alone ready=0", "highlight 1"}));
    EXPECT_EQ(RowPosition, 1);
}

TEST_F(NodeClick, ANamedLastRowGrowsTheTableByOneNumberedRow) {
    Name({1, 29});
    // Row 29 is named in a 30-row table, so the next free row 30 does not exist yet. The grid
    // grows by one row, the numbers callback fills column 0, and only then is row 30 highlighted.
    click->NodeClick("SET_V");
    EXPECT_EQ(grid->rows(), 31);
    EXPECT_EQ(grid->textMatrix(30, 0), "30");
    EXPECT_EQ(grid->textMatrix(30, 1), "");
    EXPECT_EQ(RowPosition, 30);
    EXPECT_EQ(calls, (QStringList{"panel SET_V alone ready=0", "numbers", "highlight 30"}));
}

TEST_F(NodeClick, ARowOutOfViewIsScrolledToTheTopAndAVisibleOneIsNot) {
    grid->setRows(100);
    for (int r = 1; r < grid->rows(); ++r) grid->setTextMatrix(r, 0, QString::number(r));
    for (int r = 1; r <= 40; ++r) grid->setTextMatrix(r, 1, "SET_V");
    // Rows 1 to 40 named in a 100-row grid leave row 41 free but out of view, so it becomes the
    // top row.
    ASSERT_FALSE(grid->rowIsVisible(41));
    click->NodeClick("SET_V");
    EXPECT_EQ(RowPosition, 41);
    EXPECT_EQ(grid->topRow(), 41);

    // Scrolled down a little, the next free row in view: the grid stays.
    grid->setTopRow(38);
    ASSERT_EQ(grid->topRow(), 38);
    grid->setTextMatrix(41, 1, "SET_V");
    ASSERT_TRUE(grid->rowIsVisible(42));
    // With the top at 38, the next free row 42 is in view and the grid does not scroll.
    click->NodeClick("SET_V");
    EXPECT_EQ(RowPosition, 42);
    EXPECT_EQ(grid->topRow(), 38);

    // Scrolled below the next free row: it comes back to the top.
    grid->setTopRow(80);
    grid->setTextMatrix(42, 1, "SET_V");
    // The next free row 43 lies above a view that starts at 80, so the grid scrolls to put 43 at
    // the top.
    click->NodeClick("SET_V");
    EXPECT_EQ(RowPosition, 43);
    EXPECT_EQ(grid->topRow(), 43);
}

TEST_F(NodeClick, ThePanelOfTheToolbarIsOpenedTheSameWayWithoutMovingTheRow) {
    Name({1, 2});
    RowPosition = 9;
    // OpenPanel runs the same ready-flag sequence, but it never highlights and leaves RowPosition
    // at 9.
    click->OpenPanel("MP_CREATE");
    EXPECT_EQ(calls, QStringList{"panel MP_CREATE alone ready=0"});
    EXPECT_TRUE(PanelReadyFlag);
    EXPECT_EQ(RowPosition, 9);
}

namespace {

// Null unless exactly one node anywhere in the tree shows the text, so a repeated caption fails
// the assertion instead of clicking a wrong node.
QTreeWidgetItem* NodeShowing(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? found[0] : nullptr;
}

void ClickNode(QTreeWidget* tree, QTreeWidgetItem* node) {
    // Scrolled into view first, so the clicked rectangle lies inside the viewport.
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

}  // namespace

TEST_F(CommandTree, ClickingANodeOpensItsKeyAndMakesTheNextFreeRowActive) {
    MotionControlProgrammTest& w = *window;
    FlexGrid* table = w.Table->MSFlexGrid1;
    struct Case {
        const char* group;
        const char* text;  // the node as the tree shows it
        const char* key;   // what reaches the panel
        std::vector<int> named;
        int activeRow;
    };
    // The cases run in order on one table; the last one names row 29 of 30, so the table ends with
    // 31 rows.
    const Case cases[] = {
        {"Macro Program Functions", "END IF", "MP_IF_END", {}, 1},
        {"Macro Program Functions", "FOR", "MP_FOR", {1, 2, 5}, 6},
        {"Basic Setting Functions", "SOFTWARE LIMITS", "D1", {1, 2, 3}, 4},
        {"Basic Setting Functions", "READ_MD", "READ_MD", {29}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Column 1 is cleared on every row, so each case starts from its own named rows only.
        for (int r = 1; r < table->rows(); ++r) table->setTextMatrix(r, 1, "");
        for (int r : c.named) table->setTextMatrix(r, 1, "SET_V");
        w.LoadCommandTree(c.group);
        // Both flags start opposite to what a click leaves, so the checks show that the click sets
        // them.
        w.Panel->PanelBoundToRow = true;
        w.Panel->ShowVariableNames = false;
        QTreeWidgetItem* node = NodeShowing(w.Command_TreeView, c.text);
        ASSERT_NE(node, nullptr);
        ClickNode(w.Command_TreeView, node);

        // The panel receives the node's key, not its caption: "END IF" gives MP_IF_END and the
        // SOFTWARE LIMITS folder gives D1.
        EXPECT_EQ(w.TreeString, c.key);
        EXPECT_FALSE(w.Panel->PanelBoundToRow);
        EXPECT_TRUE(w.Panel->ShowVariableNames);
        EXPECT_TRUE(w.PanelReadyFlag);
        EXPECT_EQ(w.RowPosition, c.activeRow);
        // A node click also makes column 1 the active column.
        EXPECT_EQ(w.ColumnPosition, 1);
    }
    // The table whose last row was named has grown by one numbered row.
    EXPECT_EQ(table->rows(), 31);
    EXPECT_EQ(table->textMatrix(30, 0), "30");
    EXPECT_TRUE(messages.shown.empty());
}
