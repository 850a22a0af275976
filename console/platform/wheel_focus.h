// Controls that take the mouse wheel only while they hold the keyboard focus.
//
// A combo box turns its value over with the wheel, and Qt lets a wheel over
// a combo give it the focus first; on a panel that scrolls, a wheel meant
// for the panel would then change the values the pointer passes over. A
// control marked here leaves a wheel alone while it lacks the focus: the
// event is ignored, so it goes on to the widgets that hold the control
// (a scrolled panel scrolls), and the wheel never gives the control the
// focus. With the focus the control takes the wheel as before.
#pragma once

class QWidget;

// Marks control, once: its focus policy loses the wheel (Qt::WheelFocus
// becomes Qt::StrongFocus; tab and click give the focus as before), and a
// filter owned by the control ignores its wheel events while it lacks the
// focus.
void TakeWheelOnlyWithFocus(QWidget& control);
