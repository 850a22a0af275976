// Key filters and completion of the console's combo boxes.
//
// A combo whose value is a choice admits only keys after which the text
// before the caret begins an item of its list (FilterKeyInput); a combo whose
// value is typed admits numbers between -2,000,000,000 and 2,000,000,000, a
// decimal point only in the float field of the machine-data write panel, and
// otherwise beginnings of its items (CharInput); the command-name editor
// admits beginnings of command names and commits the name on Enter
// (Column1_FlexGridKeyInput). A refused key is dropped silently.
//
// Every text change of a parameter combo, on the panel or over the table,
// runs ControlKeyBoardInput: the text is completed to the first item that
// begins with it (the completed part selected after the caret, so the next
// key replaces it), the machine-data panels switch between their integer and
// float fields by the address, and the panel combo's text goes into the row
// the panel shows (ClickInputComboBox).
//
// intBackSpace remembers that the last key a filter saw was Backspace; the
// change that follows is then not completed, so the operator can delete a
// completed part.
#pragma once

#include <QString>
#include <QStringView>

class ComboBox;
struct PanelTableSync;

// Character codes with a meaning of their own.
inline constexpr int kKeyBell = 7;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyMinus = 45;
inline constexpr int kKeyPoint = 46;

// The largest number a value combo admits, either sign.
inline constexpr double kTypedNumberLimit = 2000000000.0;

// The first item, from position 0 on, that is not empty and begins with
// candidate (letters compared without regard to case); -1 for none.
int FirstItemBeginningWith(const ComboBox& combo, QStringView candidate);

// The text before the caret followed by the typed character.
QString CaretCandidate(const ComboBox& combo, int KeyAscii);

// Key filter of the choice combos (cbo_N_Read, the Frame1 twins and
// rComboBox_FlexGrid): Backspace and Enter pass; any other key drops the list
// down and passes only when the caret candidate begins an item.
void FilterKeyInput(int& KeyAscii, ComboBox& Combo, const PanelTableSync& sync);

// Key filter of the value combos (cbo_N_Write, the Frame2 and Frame3 twins
// and writeComboBox_FlexGrid), by the rule table in key_filters.cpp. A digit
// or minus sign typed at the start of a text replaces the whole text.
void CharInput(int& KeyAscii, ComboBox& Combo, const PanelTableSync& sync);

// Key filter of the command-name editor Column1_FlexGrid: as FilterKeyInput;
// Enter with column 1 active writes the name into the active row, lays the
// row out and highlights it.
void Column1_FlexGridKeyInput(int& KeyAscii, ComboBox& Combo, const PanelTableSync& sync);

// Change handling of the command-name editor's own: nothing.
void Column1_FlexGrid_KeyBoardInput(ComboBox& Combo);

// Change handling of every parameter combo and of the two parameter-cell
// editors: completion (not after a Backspace, not for an empty text and not
// while the panel is being built or filled), the machine-data field switch,
// then ClickInputComboBox.
void ControlKeyBoardInput(ComboBox& IComboBox, const PanelTableSync& sync);

// The panel shown is one of the two machine-data panels (WRITE_MD, READ_MD).
bool IsMachineDataPanel(QStringView treeString);

// The machine-data panels' integer fields (cbo_2_Write, txt_1_Write) for an
// address up to 1023, their float fields (cbo_3_Write, txt_2_Write) above:
// the chosen pair enabled, the other disabled. An empty or non-numeric
// address counts as 0.
void SwitchMachineDataFields(QStringView address, const PanelTableSync& sync);

// The address the machine-data field switch goes by: cbo_1_Write on a
// machine-data panel the pointer was not last over the table, the
// value-cell editor while the table's current column is 3; nothing for any
// other panel.
void MachineDataFieldSwitch(const PanelTableSync& sync);

// The drop-down list of the combo is at least 90 pixels wide.
void DropDownWith(ComboBox& cmbBox);

// Digits, Backspace, Enter and the minus sign pass; every other code becomes
// 0.
void NumericKeyFilter(int& KeyAscii);
