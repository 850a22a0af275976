// The command groups of the group combo and the content of the command tree
// for each group.
#pragma once

#include <QString>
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

// The eleven groups in combo order.
const std::vector<CommandGroup>& CommandGroups();

// The group whose caption is exactly this text, or nullptr.
const CommandGroup* FindCommandGroup(const QString& caption);
