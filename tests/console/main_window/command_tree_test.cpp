// The command-group combo and the command tree.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>
#include <algorithm>
#include <map>

#include "encoding/command_catalogue.h"
#include "main_window/command_groups.h"
#include "main_window/main_window.h"
#include "platform/program.h"
#include "scripted_messages.h"

namespace {

// Node texts with their children in brackets, and the expanded folders.
QString Describe(const QTreeWidget* tree) {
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

int CountNodes(const QTreeWidget* tree) {
    int n = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        n += 1 + tree->topLevelItem(i)->childCount();
    return n;
}

// A group's nodes by key, a folder's children in brackets.
QString Keys(const CommandGroup& group) {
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

int CatalogueGroup(QStringView name) {
    const CommandEntry* command = FindCommand(name);
    return command ? command->group : 0;
}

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
    ASSERT_EQ(combo->count(), 11);
    EXPECT_EQ(combo->selectedIndex(), 10);
    EXPECT_EQ(combo->text(), "Macro Program Functions");
    EXPECT_FALSE(combo->itemIcon(10).isNull());
    EXPECT_EQ(Describe(window->Command_TreeView),
              "MP_CALL, CREATE  MACRO: +[MP_CREATE, MP_CLOSE], CREATE  ISR: +[ISR_CREATE, "
              "ISR_CLOSE], MP_SET_VAR, MP_SET_RVAR, MP_VAR_CALCULATE, FOR - NEXT  LOOP: +[FOR, "
              "NEXT], IF - CONDITION: +[IF, ELSE, END IF], MP_TIMER, MP_STOP_WAIT, MP_SET_RINT");
    const QTreeWidgetItem* endIf = window->Command_TreeView->topLevelItem(7)->child(2);
    EXPECT_EQ(endIf->data(0, Qt::UserRole).toString(), "MP_IF_END");
}

TEST_F(CommandTree, EveryGroupBuildsItsTree) {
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
        window->LoadCommandTree(caption);  // again: the same tree
        EXPECT_EQ(CountNodes(window->Command_TreeView), nodes);
        total += nodes;
    }
    EXPECT_EQ(total, 132);  // 117 command nodes and 15 folders
    EXPECT_TRUE(messages.shown.empty());

    window->LoadCommandTree("Basic Setting Functions");
    const QString basic = Describe(window->Command_TreeView);
    EXPECT_TRUE(basic.contains("SOFTWARE LIMITS +[SET_SLMT, CLEAR_SLMT]"));
    EXPECT_TRUE(basic.contains("bVAR -[READ_bVAR, WRITE_bVAR], VAR -[READ_VAR, WRITE_VAR]"));
    EXPECT_TRUE(window->Command_TreeView->topLevelItem(0)->icon(0).isNull());   // RESET_CARD
    EXPECT_FALSE(window->Command_TreeView->topLevelItem(2)->icon(0).isNull());  // SET_PULSE_MODE
}

TEST_F(CommandTree, AnUnknownCaptionLeavesTheTreeEmpty) {
    window->LoadCommandTree("basic setting functions");
    EXPECT_EQ(window->Command_TreeView->topLevelItemCount(), 0);
    ASSERT_EQ(messages.texts(), QStringList{"Functions not defined"});
    EXPECT_EQ(messages.shown[0].title, "");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
}

TEST_F(CommandTree, TheOperatorsPickRebuildsTheTree) {
    ImageComboBox* combo = window->cboCmdStructure;
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(Describe(window->Command_TreeView), "TORVO_IN, TORVO_OUT");
}

TEST_F(CommandTree, PointerOverTheTreeHidesTheCellEditors) {
    window->Table->Column1_FlexGrid->show();
    window->Table->writeComboBox_FlexGrid->show();
    QTest::mouseMove(window->Command_TreeView->viewport(), QPoint(20, 20));
    EXPECT_TRUE(window->Table->Column1_FlexGrid->isHidden());
    EXPECT_TRUE(window->Table->writeComboBox_FlexGrid->isHidden());
}

TEST(CommandGroups, EveryCommandHasOneNodeInItsCatalogueGroup) {
    const std::vector<CommandGroup>& groups = CommandGroups();
    ASSERT_EQ(groups.size(), 11u);
    std::map<QString, std::vector<int>> placed;  // command name -> groups holding it
    std::map<QString, int> folders;              // folder key -> groups holding it
    for (int g = 1; g <= 11; ++g) {
        for (const CommandTreeNode& node : groups[g - 1].nodes) {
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
        EXPECT_EQ(placed[e.nameText()], std::vector<int>{e.group});
    }
    EXPECT_EQ(withNode, 117);
    EXPECT_EQ(placed.size(), 117u);  // no name outside the catalogue
    // No folder is split between two groups.
    EXPECT_EQ(folders.size(), 15u);
    for (const auto& [key, count] : folders) EXPECT_EQ(count, 1) << key.toStdString();
}

TEST(CommandGroups, TheTreeOrderNamesExactlyTheCatalogueCommandsWithAGroup) {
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
        const std::vector<CommandGroup> moved = BuildCommandGroups([&](QStringView name) {
            return name == QLatin1String(c.name) ? c.to : CatalogueGroup(name);
        });
        EXPECT_EQ(Keys(moved[c.from - 1]), c.fromKeys);
        EXPECT_EQ(Keys(moved[c.to - 1]), c.toKeys);
        EXPECT_EQ(moved[c.to - 1].caption, CommandGroups()[c.to - 1].caption);
    }

    // A command the catalogue gives no group has no node.
    const std::vector<CommandGroup> without = BuildCommandGroups(
        [](QStringView name) { return name == u"TORVO_IN" ? 0 : CatalogueGroup(name); });
    EXPECT_EQ(Keys(without[2]), "TORVO_OUT");
}
