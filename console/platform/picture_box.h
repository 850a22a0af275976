// A picture box: a framed container whose inner area can carry a
// coordinate system of its own (a "scale"): scaleWidth units across and
// scaleHeight units down. Without one, the units are pixels.
#pragma once

#include <QFrame>

class PictureBox : public QFrame {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);

    // A user-defined scale over the inner area.
    void setScale(double scaleWidth, double scaleHeight);
    double scaleWidth() const;
    double scaleHeight() const;

    // Conversions between the scale and pixels of the inner area.
    int unitsToPixelsX(double units) const;
    int unitsToPixelsY(double units) const;
    double pixelsToUnitsX(int pixels) const;
    double pixelsToUnitsY(int pixels) const;

    // Places a child in scale units.
    void placeChild(QWidget* child, double left, double top, double width, double height) const;

  private:
    double scaleWidth_ = 0;  // 0: pixels
    double scaleHeight_ = 0;
};
