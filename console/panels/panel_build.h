// Building the parameter panel: the reset to the base state, and the one
// build that shows a command's panel plan (panel_plan.h) on the controls.
//
// ResetParameterPanel leaves the base state every build starts from: the
// sheet as tall as the viewport at Top 0, Left 0, shown; Frame_Input hidden
// at 120, 120, 3735 x 4575 (twips), font size 10; every other panel control
// hidden, at its reset size and parked at Left 80, Top 4200 (lbl_MpFLines
// and lbl_ISR at their own places), without tool tip; every parameter combo
// list and read-back box empty; the slot combos, sub-frame combos and
// read-back boxes enabled (a panel that disables one does so itself); the
// card combo offering exactly "1" and "2" with "1" chosen; no scroll bar on
// the viewport. Captions and tab positions are left as they are: each build
// sets those of the controls it shows.
//
// ApplyPanelPlan runs the build a plan describes, in this order: the reset;
// a tall panel's frame height; the title and the frame shown; for a tall
// panel the sheet 400 taller than the frame's height as read back and the
// viewport's scroll bar on; then each control of the plan in order (caption,
// place and size, list items, the preset once the list is complete, tool
// tip, tab position, enabled state, shown); last the tab order of the shown
// controls. A plan that builds nothing leaves the panel as it is.
//
// Setting a combo's preset by index raises its Click, by text its Change,
// while the build runs (the command-table write-back listens to both).
#pragma once

#include <QString>
#include <functional>

#include "panels/panel_plan.h"
#include "panels/parameter_panel.h"
#include "platform/picture_box.h"

class QScrollBar;

// The panel area: the viewport, its sheet, the spare bar beside it, the
// panel's controls, and the switch of the viewport's scroll bar.
struct PanelArea {
    ParameterPanel& panel;
    PictureBox& BasePicture;
    PictureBox& InnerPicture;
    QScrollBar& VScroll1;
    std::function<void(bool bDisplay)> ScrollBarProperty;
};

void ResetParameterPanel(PanelArea& area);

void ApplyPanelPlan(const panels::PanelPlan& plan, PanelArea& area);

// Writes the 15 axis sets into items 0 to 14 of cbo_1_Read's list ("X" ...
// "XYZU"); chooses none and touches no other control.
void FillAxisMaskList(ParameterPanel& panel);

// The caption of a label, frame or button, shown as plain text, and reading
// it back.
void SetControlCaption(QWidget* control, const QString& caption);
QString ControlCaption(const QWidget* control);
