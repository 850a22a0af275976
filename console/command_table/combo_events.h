// Event handlers of the combos that edit command parameters: the three
// in-grid editors that the cell editor lays over the active cell of the
// command table, the card-number combo and the thirty parameter combos of
// the panel.
//
// In-grid editors (the active cell is (RowPosition, ColumnPosition)):
//   Column1_FlexGrid        Change   the typed name goes into column 1 of the
//                                    active row (column 1 active only); the
//                                    row is not laid out yet
//                           Click    a picked name goes into column 1 and the
//                                    row is laid out and highlighted
//                           KeyPress Column1_FlexGridKeyInput (Enter commits)
//   rComboBox_FlexGrid      Change   ControlKeyBoardInput, then the text into
//   writeComboBox_FlexGrid           the active cell (columns 2 on)
//                           Click, KeyUp  the text into the active cell and,
//                                    while ShowInput, into the panel combos of
//                                    that column (CopyGridComboToPanel)
//                           DropDown DropDownWith
//                           KeyPress FilterKeyInput / CharInput
// Panel:
//   CardNo_ComboBox         Change   CardNo_ComboBox_Change; Click
//                                    ClickInputComboBox
//   the parameter combos    Change   ControlKeyBoardInput; Click
//                                    ClickInputComboBox; KeyPress the key
//                                    filter of their kind (choice
//                                    FilterKeyInput, value CharInput)
//   cbo_1_Write             also switches the machine-data fields by its own
//                           text after Change and Click on a machine-data panel
#pragma once

#include "command_table/panel_table_sync.h"

class ComboBox;

// The handlers of the in-grid editors.
void Column1_FlexGrid_Change(ComboBox& combo, const PanelTableSync& sync);
void Column1_FlexGrid_Click(ComboBox& combo, const PanelTableSync& sync);
// Change of a parameter-cell editor (rComboBox_FlexGrid, writeComboBox_FlexGrid).
void CellEditor_Change(ComboBox& combo, const PanelTableSync& sync);
// Click and KeyUp of a parameter-cell editor: cell, then panel.
void CellEditor_GridToPanel(ComboBox& combo, const PanelTableSync& sync);

// After cbo_1_Write's Change and Click on a machine-data panel: the fields
// follow its own text, whatever ClickFlexFlag and intBackSpace hold.
void cbo_1_Write_SwitchFields(const PanelTableSync& sync);

// Binds the events of the three in-grid editors, once; sync must outlive
// the editors' use of them.
void WireCellEditorEvents(const PanelTableSync& sync);

// Binds the events of the 31 bound panel combos (one routine per event
// kind, given the combo), once; sync must outlive the panel's use of them.
void WirePanelComboEvents(const PanelTableSync& sync);

// Drop the handlers bound above; a window being destroyed calls these before
// its sync goes. The combos outlive the sync there, and the one holding the
// keyboard focus still loses it as the window is closed on its way out,
// taking up a typed entry of its list and raising Click.
void UnwireCellEditorEvents(CommandTable& table);
void UnwirePanelComboEvents(const ParameterPanel& panel);
