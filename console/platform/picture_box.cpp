#include "platform/picture_box.h"

#include <cmath>

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

void PictureBox::setScale(double scaleWidth, double scaleHeight) {
    scaleWidth_ = scaleWidth > 0 ? scaleWidth : 0;
    scaleHeight_ = scaleHeight > 0 ? scaleHeight : 0;
}

double PictureBox::scaleWidth() const {
    return scaleWidth_ > 0 ? scaleWidth_ : contentsRect().width();
}

double PictureBox::scaleHeight() const {
    return scaleHeight_ > 0 ? scaleHeight_ : contentsRect().height();
}

int PictureBox::unitsToPixelsX(double units) const {
    if (scaleWidth_ <= 0) return static_cast<int>(std::lround(units));
    return static_cast<int>(std::lround(units * contentsRect().width() / scaleWidth_));
}

int PictureBox::unitsToPixelsY(double units) const {
    if (scaleHeight_ <= 0) return static_cast<int>(std::lround(units));
    return static_cast<int>(std::lround(units * contentsRect().height() / scaleHeight_));
}

double PictureBox::pixelsToUnitsX(int pixels) const {
    const int inner = contentsRect().width();
    if (scaleWidth_ <= 0 || inner <= 0) return pixels;
    return pixels * scaleWidth_ / inner;
}

double PictureBox::pixelsToUnitsY(int pixels) const {
    const int inner = contentsRect().height();
    if (scaleHeight_ <= 0 || inner <= 0) return pixels;
    return pixels * scaleHeight_ / inner;
}

void PictureBox::placeChild(QWidget* child, double left, double top, double width,
                            double height) const {
    const QPoint origin = contentsRect().topLeft();
    child->setGeometry(origin.x() + unitsToPixelsX(left), origin.y() + unitsToPixelsY(top),
                       unitsToPixelsX(width), unitsToPixelsY(height));
}
