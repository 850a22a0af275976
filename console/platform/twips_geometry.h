// Geometry in twips as the console's code sets it. A control is drawn at 15
// twips per pixel, so a place such as Top 6800 lands on a whole pixel only
// approximately; the twips are kept with the control, and reading the
// geometry back gives the values set, not ones rounded through pixels. A
// field whose pixel value has changed since (the control was moved or sized
// in pixels) is read from the pixels.
#pragma once

#include <QWidget>

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// A height that leaves the control's own height (combo boxes, text boxes).
inline constexpr int kKeepHeight = -1;

// Places the control at twips; height kKeepHeight keeps its height.
void SetTwipsGeometry(QWidget* control, const TwipsRect& twips);
// The control's geometry in twips.
TwipsRect TwipsGeometry(const QWidget* control);
