/*
 * Keeps on each control the twips last set and the pixels they produced; reading back returns each
 * stored twips field whose pixel value is unchanged, else that field's pixels times 15, and a
 * control never set in twips is read wholly from its pixels.
 */
#include "platform/twips_geometry.h"

#include <QRect>
#include <QVariant>

#include "platform/twips.h"

namespace {

// The twips last set, and the pixel geometry they were drawn at.
constexpr char kTwipsProperty[] = "drivixTwips";
constexpr char kPixelsProperty[] = "drivixTwipsPixels";

// Example: top 6800 draws at y 453; it reads 6800 while y stays 453, and 6900 after a move to 460.
int Field(int twips, int pixelsThen, int pixelsNow) {
    return pixelsThen == pixelsNow ? twips : PixelsToTwips(pixelsNow);
}

}  // namespace

void SetTwipsGeometry(QWidget* control, const TwipsRect& twips) {
    // For kKeepHeight the kept twips height is the present one, read back before the new geometry
    // is set.
    const int heightTwips =
        twips.height == kKeepHeight ? TwipsGeometry(control).height : twips.height;
    const QRect pixels(
        TwipsToPixels(twips.left), TwipsToPixels(twips.top), TwipsToPixels(twips.width),
        twips.height == kKeepHeight ? control->height() : TwipsToPixels(twips.height));
    control->setGeometry(pixels);
    control->setProperty(kTwipsProperty, QRect(twips.left, twips.top, twips.width, heightTwips));
    control->setProperty(kPixelsProperty, control->geometry());
}

TwipsRect TwipsGeometry(const QWidget* control) {
    const QRect now = control->geometry();
    const QVariant twipsValue = control->property(kTwipsProperty);
    const QVariant pixelsValue = control->property(kPixelsProperty);
    if (!twipsValue.isValid() || !pixelsValue.isValid()) {
        return {PixelsToTwips(now.x()), PixelsToTwips(now.y()), PixelsToTwips(now.width()),
                PixelsToTwips(now.height())};
    }
    const QRect twips = twipsValue.toRect();
    const QRect then = pixelsValue.toRect();
    return {Field(twips.x(), then.x(), now.x()), Field(twips.y(), then.y(), now.y()),
            Field(twips.width(), then.width(), now.width()),
            Field(twips.height(), then.height(), now.height())};
}
