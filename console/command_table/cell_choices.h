// The choices a command-table cell offers while it is edited.
//
// Clicking a cell of the command table lays one of three combo boxes over it:
// the command-name combo for column 1, and for the card number and the
// parameter columns either the closed list (a choice among fixed items) or
// the editable list (a value that may be typed, offered with ready-made
// items). What each command offers in each column is one table in
// cell_choices.cpp, keyed by the catalogue's command names; the functions
// here read it and answer with plain values, so the widget code only copies
// the answer into the combo it names.
//
// The widget code uses an answer like this:
//   - overlay None: no combo opens;
//   - otherwise clear that combo, write items[i] at index i, then
//       ChooseItem: choose item `index` (an empty cell of a list that starts
//                   on its first item),
//       ShowText:   set the combo's text to `text` (the cell's text, kept
//                   even when it is no item of a closed list),
//       LeaveEmpty: leave the combo's text empty with no item chosen;
//     then show the combo and give it the focus.
//
// Command names are compared exactly (case-sensitive, whole text), as
// FindCommand does. A row whose name is empty or no command name gets no
// list here: telling the operator about it is the caller's business.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <string_view>
#include <vector>

// The combo laid over the cell.
enum class CellOverlay {
    None,         // no combo: nothing to choose in this cell
    CommandName,  // column 1: the command-name combo
    Closed,       // the closed list: the text must be one of the items
    Editable,     // the editable list: items offered, any value may be typed
};

// How the combo takes up the cell's text.
enum class CellPreselectAction {
    LeaveEmpty,  // no item chosen, empty text
    ChooseItem,  // choose the item at `index`
    ShowText,    // show `text` as the combo's text
};

struct CellChoices {
    CellOverlay overlay = CellOverlay::None;
    // The items in list order: items[i] is written at index i.
    QStringList items;
    CellPreselectAction action = CellPreselectAction::LeaveEmpty;
    // The item the combo shows: the chosen item, or the item equal to the
    // shown text; -1 when the text is no item or nothing is shown.
    int index = -1;
    // The text the combo shows (the chosen item's text with ChooseItem).
    QString text;
};

// Column 1: the empty text and then the 124 command names in the order of
// the command-name list. An empty cell chooses the empty item, any other
// cell text is shown as it is (also when it is no command name).
CellChoices CommandNameChoices(QStringView cellText);

// Column 2 of every command: "1" and "2" in the closed list. An empty cell
// chooses "1"; any other text is shown as it is.
CellChoices CardChoices(QStringView cellText);

// The choices of a cell of a row holding command in the given column, with
// the cell's current text: column 2 the card choices, a parameter column its
// command's list. Gives overlay None for an empty or unknown command name,
// for columns below 2 and for every column past the command's last parameter.
CellChoices CellChoicesFor(QStringView command, int column, QStringView cellText);

// Which list a cell of command opens in column: Closed or Editable for
// column 2 and each parameter column, None elsewhere (also for an unknown
// name). Cheaper than CellChoicesFor: builds no items.
CellOverlay CellChoiceOverlay(QStringView command, int column);

// The last column whose cell offers choices: 2 for a command that takes the
// card number alone, the last parameter column otherwise; 0 for an empty or
// unknown name.
int LastChoiceColumn(QStringView command);

// The commands the per-command table holds, each once, in table order.
// Every other command of the catalogue offers the card choices alone.
std::vector<std::string_view> CellChoiceCommands();

// The axis-set list: the 15 axis sets "X" ... "XYZU", then "bVAR0" to
// "bVAR127" (143 items).
QStringList AxisSetChoiceList();
