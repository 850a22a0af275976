// The command groups of the group combo and the content of the command tree
// for each group.
//
// Which group a command's node is in is the command's group in the
// catalogue (console/encoding/command_catalogue.*); this module only fixes
// the order of the nodes, the folders that gather some of them, and the
// node texts and images. A folder appears in the group of its children.
#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

// A node of the command tree: a command node (key = command name) or a
// folder node (a folder key) with its command nodes.
struct CommandTreeNode {
    QString key;
    QString text;
    QString imageKey;  // empty: the node has no image
    std::vector<CommandTreeNode> children;
    bool expanded = false;  // folders only
};

struct CommandGroup {
    QString caption;                     // text of the combo entry, and what selects the tree
    QString imageKey;                    // image of the combo entry
    std::vector<CommandTreeNode> nodes;  // top-level nodes in the order they are added
};

// The group (1 to 11) of a command name; 0 for a command without a node.
using CommandGroupOf = std::function<int(QStringView name)>;

// The eleven groups in combo order, each command placed in the group that
// groupOf gives it.
std::vector<CommandGroup> BuildCommandGroups(const CommandGroupOf& groupOf);

// The eleven groups as the catalogue places the commands (built once).
const std::vector<CommandGroup>& CommandGroups();

// The group whose caption is exactly this text, or nullptr.
const CommandGroup* FindCommandGroup(const QString& caption);

// Every command name that has a place in the tree's order, folders' children
// included, in that order.
std::vector<QString> TreeCommandNames();
