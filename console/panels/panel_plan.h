// The panel plan: a panel-table row made concrete.
//
// BuildPanelPlan reads one row of the panel table (panel_table.h) and gives
// every setting the panel build makes, as plain values: which controls are
// shown, in which order, with which caption, place, size, list, preset, tool
// tip and tab position. It touches no widget; the build that applies a plan
// to the panel's controls (ApplyPanelPlan, panel_build.h) is a straight loop:
//
//   if (!plan.builds) return;                 // the previous panel stays as it is
//   ResetParameterPanel();                    // everything hidden, parked, emptied
//   if (plan.tall) Frame_Input.Height = plan.frameHeight;
//   Frame_Input.Caption = plan.title; Frame_Input.Visible = true;
//   if (plan.tall) {
//       InnerPicture.Height = Frame_Input.Height (as read back) + kSheetMargin;
//       ScrollBarProperty(true);
//   }
//   for (const ControlPlan& c : plan.controls) {   // in this order
//       control = the control named c.id;
//       if (c.caption) control.Caption = *c.caption;
//       control.Left, Top, Width = c.left, c.top, c.width;
//       if (c.height != kNaturalHeight) control.Height = c.height;
//       for (i = 0; i < c.items.size(); ++i) control.List(i) = c.items[i];  // appends
//       if (c.listIndex) control.ListIndex = *c.listIndex;     // after the list is complete
//       else if (c.text) control.Text = *c.text;
//       control.ToolTipText = c.toolTip;                       // empty: none
//       if (c.tabIndex) control.TabIndex = *c.tabIndex;
//       if (c.enabled) control.Enabled = *c.enabled;
//       control.Visible = true;
//   }
//
// This is the build every command's panel follows: reset; title and frame;
// the line-cost mark; the ISR mark; the card row; the slots in slot order
// (each section heading and sub-frame just before the first slot it holds,
// each slot's label before its control, a unit label right behind its
// control); "Add To Batch"; "Send". Every control the plan does not name
// stays as the reset left it: hidden, parked, with an empty list or text.
//
// Lists are written onto the empty lists the reset leaves (the card combo
// keeps its "1" and "2" and gets no items here), and a preset is applied only
// after its whole list is in, as choosing an item counts as a click on the
// combo. Sizes are twips; every control of a plan carries its full place and
// size, the reset's size where the row sets none.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

#include "panels/panel_table.h"

namespace panels {

// One control the build shows, with what it sets on it.
struct ControlPlan {
    ControlId id = ControlId::Frame_Input;
    // The caption of a label, sub-frame or section heading; nullopt leaves
    // the design caption ("Card Number:", "ISR", "Activ Level", the buttons').
    std::optional<QString> caption;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = kNaturalHeight;  // kNaturalHeight: the control's own height
    // A combo's list items, written at indices 0, 1, ... in order.
    QStringList items;
    // The preset: the item chosen by index, or the text set; neither when the
    // control starts empty.
    std::optional<int> listIndex;
    std::optional<QString> text;
    QString toolTip;  // empty: no tool tip (the reset cleared it)
    // Tab position; nullopt for a control without one (labels, frames,
    // "Add To Batch").
    std::optional<int> tabIndex;
    // Enabled state the build fixes; nullopt leaves it as it is (the reset
    // enables the parameter controls; "Send" follows the connection state).
    std::optional<bool> enabled;
};

struct PanelPlan {
    QString key;
    // False for a key whose builder does nothing: nothing is reset or shown,
    // and the previous panel stays as it is, scroll bar included.
    bool builds = true;
    QString title;
    // A tall panel: Frame_Input gets frameHeight, the sheet is 400 taller
    // than the frame's height as read back, and the scroll bar goes on.
    bool tall = false;
    int frameHeight = kFrameHeight;
    // The controls the build shows, in build order.
    std::vector<ControlPlan> controls;

    // The shown control with that id, or nullptr.
    const ControlPlan* find(ControlId id) const;
    bool shows(ControlId id) const { return find(id) != nullptr; }
    // The sheet height of a frame of frameHeight (only tall panels set it).
    int sheetHeight() const { return frameHeight + kSheetMargin; }
};

// The items of a list as they stand after the build: the runs in order, the
// ones guarded by ShowVariableNames only while it is set.
QStringList ListItems(ListSpec list, bool showVariableNames);

// The plan of a row. ShowVariableNames is the dispatcher's flag; it is set
// before every build, so false only shows what a build without it would
// leave (guarded name runs missing; a preset whose item is then missing is
// not applied).
PanelPlan BuildPanelPlan(const PanelSpec& row, bool showVariableNames);

// The plan of a key, or nullopt when the key has no panel row.
std::optional<PanelPlan> PanelPlanFor(QStringView key, bool showVariableNames);

}  // namespace panels
