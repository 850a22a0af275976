// The command-group combo cboCmdStructure and the command tree
// Command_TreeView: filling the combo, building the tree of a group. The
// node click (panel and next free table row) joins this module with the
// parameter panels.
#pragma once

#include <QString>

class ImageComboBox;
class QTreeWidget;

// LoadCommandGroups: places the combo and fills it with the eleven groups;
// "Macro Program Functions" is chosen, without a group change.
void LoadCommandGroups(ImageComboBox& cboCmdStructure);

// LoadMacroProgramTree: places the tree under the combo, basePictureHeight
// high with the combo, and adds the nodes of "Macro Program Functions".
void LoadMacroProgramTree(QTreeWidget& Command_TreeView, const ImageComboBox& cboCmdStructure,
                          int basePictureHeight);

// LoadCommandTree: empties the tree and builds the group with this exact
// caption; "Functions not defined" for any other caption.
void LoadCommandTree(QTreeWidget& Command_TreeView, const QString& groupCaption);
