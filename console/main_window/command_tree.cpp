#include "main_window/command_tree.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "main_window/command_groups.h"
#include "main_window/resource_images.h"
#include "platform/combo_box.h"
#include "platform/message_service.h"

namespace {

constexpr int kMacroProgramGroup = 10;  // "Macro Program Functions"

QTreeWidgetItem* MakeItem(const CommandTreeNode& node) {
    auto* item = new QTreeWidgetItem(QStringList{node.text});
    item->setData(0, Qt::UserRole, node.key);
    if (!node.imageKey.isEmpty()) item->setIcon(0, ImageListIcon(node.imageKey));
    return item;
}

void AddNodes(QTreeWidget& tree, const CommandGroup& group) {
    for (const CommandTreeNode& node : group.nodes) {
        QTreeWidgetItem* item = MakeItem(node);
        tree.addTopLevelItem(item);
        if (node.children.empty()) continue;
        for (const CommandTreeNode& child : node.children) item->addChild(MakeItem(child));
        item->setExpanded(node.expanded);
    }
}

}  // namespace

void LoadCommandGroups(ImageComboBox& cboCmdStructure) {
    cboCmdStructure.setGeometry(3, 65, 230, cboCmdStructure.sizeHint().height());
    for (const CommandGroup& group : CommandGroups())
        cboCmdStructure.addItem(ImageListIcon(group.imageKey), group.caption);
    // Chosen from code: no group change runs; LoadMacroProgramTree builds the tree.
    cboCmdStructure.setSelectedIndex(kMacroProgramGroup);
}

void LoadMacroProgramTree(QTreeWidget& Command_TreeView, const ImageComboBox& cboCmdStructure,
                          int basePictureHeight) {
    const int comboHeight = cboCmdStructure.height();
    Command_TreeView.setGeometry(3, cboCmdStructure.y() + comboHeight + 1, cboCmdStructure.width(),
                                 basePictureHeight - (comboHeight + 1));
    AddNodes(Command_TreeView, CommandGroups().at(kMacroProgramGroup));
}

void LoadCommandTree(QTreeWidget& Command_TreeView, const QString& groupCaption) {
    for (int i = Command_TreeView.topLevelItemCount() - 1; i >= 0; --i)
        delete Command_TreeView.takeTopLevelItem(i);
    if (const CommandGroup* group = FindCommandGroup(groupCaption)) {
        AddNodes(Command_TreeView, *group);
    } else {
        MsgBox(QStringLiteral("Functions not defined"));
    }
}
