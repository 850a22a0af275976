// The command-group combo cboCmdStructure and the command tree
// Command_TreeView: filling the combo, building the tree of a group, and a
// click on a node, which opens the node's parameter panel and makes the next
// free command-table row the active row.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class FlexGrid;
class ImageComboBox;
class QTreeWidget;

// LoadCommandGroups: places the combo and fills it with the eleven groups;
// "Macro Program Functions" is chosen, without a group change.
void LoadCommandGroups(ImageComboBox& cboCmdStructure);

// LoadMacroProgramTree: places the tree under the combo at its left edge,
// basePictureHeight high with the combo and 260 pixels wide (wider than the
// combo, for its longest node), and adds the nodes of "Macro Program
// Functions".
void LoadMacroProgramTree(QTreeWidget& Command_TreeView, const ImageComboBox& cboCmdStructure,
                          int basePictureHeight);

// LoadCommandTree: empties the tree and builds the group with this exact
// caption; "Functions not defined" for any other caption.
void LoadCommandTree(QTreeWidget& Command_TreeView, const QString& groupCaption);

// The row a node click makes active, from the texts in column 1 of every row
// of the command table (index 0 the header row): the row after the last row
// whose text is not empty (empty rows between named rows do not count).
// column1.size() when the last row is named: the table grows by that row.
int NextFreeRow(const QStringList& column1);

// A click on a node of the command tree, and the toolbar's panels "Create
// MP" and "Call MP", which open a panel the same way.
class CommandTreeClick {
  public:
    // Opens the panel of a key; fromRow false: the panel stands for the
    // command alone, not for a table row.
    using PanelOpener = std::function<void(const QString& key, bool fromRow)>;

    struct Peers {
        bool& PanelReadyFlag;
        int16_t& RowPosition;
        FlexGrid& MSFlexGrid1;
        PanelOpener ShowCommandPanel;
        std::function<void()> RowIndexNumberDisplay;
        std::function<void()> HighlightActiveRow;
    };

    explicit CommandTreeClick(Peers peers);

    // Opens the panel of key, not bound to a row. PanelReadyFlag is clear
    // meanwhile, so that no value of the panel being built reaches the table.
    void OpenPanel(const QString& key);

    // Command_TreeView_NodeClick: opens the node's panel (a folder key hides
    // it), then makes the next free row the active row, adding a numbered row
    // when the last row is named, paints it and scrolls it to the top of the
    // grid when it is out of view. ColumnPosition stays.
    void NodeClick(const QString& key);

  private:
    Peers p_;
};
