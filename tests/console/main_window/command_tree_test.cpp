// The command-group combo and the command tree.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>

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
