#include "main_window/command_tree.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "main_window/command_groups.h"
#include "main_window/resource_images.h"
#include "platform/combo_box.h"
#include "platform/flex_grid/flex_grid.h"
#include "platform/message_service.h"

namespace {

constexpr int kMacroProgramGroup = 10;  // "Macro Program Functions"

// The tree is wider than the group combo above it: its longest node, the
// folder "TWO-AXIS LINEAR & CIRCULAR MOTION" with its picture, indented,
// beside the tree's scroll bar, does not fit the combo's 230 pixels in the
// console's font. The tree keeps the combo's left edge; the panel viewport
// and the tabs right of it follow its right edge.
constexpr int kTreeWidth = 260;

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
    Command_TreeView.setGeometry(cboCmdStructure.x(), cboCmdStructure.y() + comboHeight + 1,
                                 kTreeWidth, basePictureHeight - (comboHeight + 1));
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

int NextFreeRow(const QStringList& column1) {
    int lastNamed = 0;
    for (int r = 0; r < column1.size(); ++r)
        if (!column1[r].isEmpty()) lastNamed = r;
    return lastNamed + 1;
}

CommandTreeClick::CommandTreeClick(Peers peers) : p_(std::move(peers)) {}

void CommandTreeClick::OpenPanel(const QString& key) {
    p_.PanelReadyFlag = false;
    p_.ShowCommandPanel(key, false);
    p_.PanelReadyFlag = true;
}

void CommandTreeClick::NodeClick(const QString& key) {
    OpenPanel(key);

    FlexGrid& grid = p_.MSFlexGrid1;
    const int rows = grid.rows();
    QStringList column1;
    column1.reserve(rows);
    for (int r = 0; r < rows; ++r) column1 << grid.textMatrix(r, 1);
    const int next = NextFreeRow(column1);
    if (next >= rows) {
        // The last row is named: the table grows by one numbered row.
        grid.setRows(rows + 1);
        p_.RowIndexNumberDisplay();
        p_.RowPosition = static_cast<int16_t>(grid.rows() - 1);
    } else {
        p_.RowPosition = static_cast<int16_t>(next);
    }

    p_.HighlightActiveRow();
    if (!grid.rowIsVisible(p_.RowPosition)) grid.setTopRow(p_.RowPosition);
}
