/*
 * Converts between a scale over the frame's inner area and pixels, places children in scale units
 * while remembering the exact units, and runs two scroll bars whose state lives in scroll_ rather
 * than in the QScrollBar. Writes go through setScrollInfo, which clamps scroll_ and then mirrors
 * it onto the drawn bar through showInfo with the bar's signals blocked. The operator's clicks and
 * drags reach operatorAction and thumbReleased, become ScrollMessage events sent to the box
 * itself, and afterwards the bar is set back to scroll_[which].pos, which only the window's code
 * changes. A bar is created on first use by bar(), and placeBars lays the bars out again whenever
 * one is shown or the box is resized.
 */
#include "platform/picture_box.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QVariant>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The units last placed, and the pixel geometry they were drawn at.
constexpr char kUnitsProperty[] = "drivixUnits";
// The units and the pixel rectangle are stored together, so childGeometry can tell which fields
// have been changed in pixels since placement.
constexpr char kPixelsProperty[] = "drivixUnitsPixels";

// A field keeps its stored units only while its pixel value is still the one it was drawn at. For
// example, left 10.5 placed at x 21 stays 10.5 while x is 21; once x is 30, the pixel conversion
// is used instead.
double Field(double units, int pixelsThen, int pixelsNow, double unitsNow) {
    return pixelsThen == pixelsNow ? units : unitsNow;
}

// The position a bar keeps: within min to max - page + 1 (max with no page).
int32_t ClampPosition(const ScrollInfo& s) {
    // A page of 0 counts as 1, and 64-bit arithmetic keeps extreme int32 values from overflowing.
    // With min 0, max 99 and page 10, last is 90, so pos 95 becomes 90; a last below min is lifted
    // to min.
    const int64_t last = int64_t(s.max) - std::max<int64_t>(int64_t(s.page) - 1, 0);
    return static_cast<int32_t>(std::clamp<int64_t>(s.pos, s.min, std::max<int64_t>(last, s.min)));
}

}  // namespace

// The event type is registered once, on the first call, and the same value is returned on every
// later call.
QEvent::Type ScrollMessage::Type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    // The frame insets contentsRect, so all unit conversions and bar placement use the area inside
    // the panel.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

void PictureBox::setScale(double scaleWidth, double scaleHeight) {
    // A scale of zero or less is stored as 0, which means the units are pixels.
    scaleWidth_ = scaleWidth > 0 ? scaleWidth : 0;
    scaleHeight_ = scaleHeight > 0 ? scaleHeight : 0;
}

double PictureBox::scaleWidth() const {
    // With no scale set, the scale equals the inner area's size in pixels.
    return scaleWidth_ > 0 ? scaleWidth_ : contentsRect().width();
}

double PictureBox::scaleHeight() const {
    return scaleHeight_ > 0 ? scaleHeight_ : contentsRect().height();
}

int PictureBox::unitsToPixelsX(double units) const {
    // The result is rounded with lround, so halves go away from zero. For example, 100 units with
    // scale 200 over an inner width of 400 gives 200 px.
    if (scaleWidth_ <= 0) return static_cast<int>(std::lround(units));
    return static_cast<int>(std::lround(units * contentsRect().width() / scaleWidth_));
}

int PictureBox::unitsToPixelsY(double units) const {
    if (scaleHeight_ <= 0) return static_cast<int>(std::lround(units));
    return static_cast<int>(std::lround(units * contentsRect().height() / scaleHeight_));
}

double PictureBox::pixelsToUnitsX(int pixels) const {
    const int inner = contentsRect().width();
    // With an empty inner area there is nothing to divide by, so the pixels are returned
    // unchanged.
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
    placeChild(child, QRectF(left, top, width, height));
}

void PictureBox::placeChild(QWidget* child, const QRectF& units) const {
    const QPoint origin = contentsRect().topLeft();
    // Child coordinates are relative to the whole widget, frame included, so the inner area's
    // top-left corner is added.
    child->setGeometry(origin.x() + unitsToPixelsX(units.left()),
                       origin.y() + unitsToPixelsY(units.top()), unitsToPixelsX(units.width()),
                       unitsToPixelsY(units.height()));
    child->setProperty(kUnitsProperty, units);
    // The geometry is read back after setGeometry, so the stored pixels are the ones the child
    // actually took and childGeometry compares like with like.
    child->setProperty(kPixelsProperty, child->geometry());
}

QRectF PictureBox::childGeometry(const QWidget* child) const {
    const QPoint origin = contentsRect().topLeft();
    const QRect now = child->geometry();
    const QRectF fromPixels(pixelsToUnitsX(now.x() - origin.x()),
                            pixelsToUnitsY(now.y() - origin.y()), pixelsToUnitsX(now.width()),
                            pixelsToUnitsY(now.height()));
    const QVariant unitsValue = child->property(kUnitsProperty);
    const QVariant pixelsValue = child->property(kPixelsProperty);
    // A child never placed through placeChild has no stored units and is read purely from its
    // pixels.
    if (!unitsValue.isValid() || !pixelsValue.isValid()) return fromPixels;
    const QRectF units = unitsValue.toRectF();
    const QRect then = pixelsValue.toRect();
    return QRectF(Field(units.left(), then.x(), now.x(), fromPixels.left()),
                  Field(units.top(), then.y(), now.y(), fromPixels.top()),
                  Field(units.width(), then.width(), now.width(), fromPixels.width()),
                  Field(units.height(), then.height(), now.height(), fromPixels.height()));
}

// ---- Scroll bars ----------------------------------------------------------------------

void PictureBox::showScrollBar(int which, bool show) {
    // Any other bar id is ignored.
    if (which != kHorizontalBar && which != kVerticalBar) return;
    shown_[which] = show;
    QScrollBar* drawn = bar(which);
    drawn->setVisible(show);
    // Raising the bar keeps it above children placed in the inner area.
    if (show) drawn->raise();
    // The other bar's length depends on whether both bars are shown, so both are laid out again.
    placeBars();
}

bool PictureBox::scrollBarShown(int which) const {
    return (which == kHorizontalBar || which == kVerticalBar) && shown_[which];
}

ScrollInfo PictureBox::scrollInfo(int which) const {
    if (which != kHorizontalBar && which != kVerticalBar) return {};
    return scroll_[which];
}

int32_t PictureBox::setScrollInfo(int which, unsigned mask, const ScrollInfo& info) {
    if (which != kHorizontalBar && which != kVerticalBar) return 0;
    ScrollInfo& s = scroll_[which];
    if (mask & kScrollRange) {
        s.min = info.min;
        // A max below min is raised to min, so the range has at least one position.
        s.max = std::max(info.min, info.max);
    }
    if (mask & kScrollPage) s.page = info.page;
    if (mask & kScrollPos) s.pos = info.pos;
    // The page fits the range, the position the range less the page.
    const int64_t size = int64_t(s.max) - s.min + 1;
    // The page is clamped on every write, even when the mask holds only the position. With min 0
    // and max 99 the size is 100, so a page of 150 becomes 100.
    s.page = static_cast<int32_t>(std::clamp<int64_t>(s.page, 0, size));
    s.pos = ClampPosition(s);
    // When the bar has not been created yet, only scroll_ changes here.
    showInfo(which);
    return s.pos;
}

void PictureBox::setScrollLineStep(int which, int32_t step) {
    if (which != kHorizontalBar && which != kVerticalBar) return;
    // A step below 1 is stored as 1.
    lineStep_[which] = std::max<int32_t>(step, 1);
    showInfo(which);
}

QScrollBar* PictureBox::scrollBarControl(int which) const {
    if (which != kHorizontalBar && which != kVerticalBar) return nullptr;
    return bars_[which];
}

bool PictureBox::sendScrollMessage(int which, uint32_t wParam) {
    ScrollMessage message(which, wParam);
    // A new event starts out accepted, so it is ignored first; afterwards isAccepted reports only
    // a handler's accept().
    message.ignore();
    QCoreApplication::sendEvent(this, &message);
    return message.isAccepted();
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    placeBars();
}

void PictureBox::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // The dominant axis of the wheel decides which bar gets the event.
    const int which = std::abs(delta.x()) > std::abs(delta.y()) ? kHorizontalBar : kVerticalBar;
    QScrollBar* drawn = bars_[which];
    if (!shown_[which] || drawn == nullptr || !drawn->isEnabled()) {
        // An ignored wheel event propagates to the parent widget.
        event->ignore();
        return;
    }
    // The bar turns the wheel into a thumb move (operatorAction) and
    // accepts the event when its thumb moved.
    QCoreApplication::sendEvent(drawn, event);
}

QScrollBar* PictureBox::bar(int which) {
    if (bars_[which]) return bars_[which];
    // The bar is parented to the box, so it is deleted along with it.
    auto* drawn = new QScrollBar(which == kVerticalBar ? Qt::Vertical : Qt::Horizontal, this);
    drawn->setObjectName(which == kVerticalBar ? QStringLiteral("VerticalScrollBar")
                                               : QStringLiteral("HorizontalScrollBar"));
    drawn->hide();
    connect(drawn, &QScrollBar::actionTriggered, this,
            [this, which](int action) { operatorAction(which, action); });
    connect(drawn, &QScrollBar::sliderReleased, this, [this, which] { thumbReleased(which); });
    bars_[which] = drawn;
    // A freshly created bar takes up the range, page and position already stored for it.
    showInfo(which);
    return drawn;
}

// The bars lie inside the frame over the window's inner area: the vertical
// one along the right edge, the horizontal one along the bottom.
void PictureBox::placeBars() {
    const QRect inner = contentsRect();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool both = shown_[kHorizontalBar] && shown_[kVerticalBar];
    if (QScrollBar* v = bars_[kVerticalBar]) {
        // QRect::right() is inclusive, hence the +1. When both bars are shown, each is shortened
        // by its thickness to leave the corner free.
        v->setGeometry(inner.right() + 1 - extent, inner.top(), extent,
                       inner.height() - (both ? extent : 0));
    }
    if (QScrollBar* h = bars_[kHorizontalBar]) {
        h->setGeometry(inner.left(), inner.bottom() + 1 - extent,
                       inner.width() - (both ? extent : 0), extent);
    }
}

void PictureBox::showInfo(int which) {
    QScrollBar* drawn = bars_[which];
    if (!drawn) return;
    const ScrollInfo& s = scroll_[which];
    // Blocking signals lets range and value be set without the bar reporting any change.
    const QSignalBlocker block(drawn);
    const int32_t last =
        static_cast<int32_t>(std::max<int64_t>(s.min, int64_t(s.max) - std::max(s.page - 1, 0)));
    drawn->setRange(s.min, last);
    drawn->setPageStep(std::max(s.page, 1));
    drawn->setSingleStep(lineStep_[which]);
    drawn->setValue(s.pos);
    // With no room to scroll the bar is disabled, and wheelEvent then passes the wheel on.
    drawn->setEnabled(last > s.min);
}

// The operator's click or drag on a drawn bar becomes a scroll message; the
// bar then shows the position the window's code has set (Qt would otherwise
// move it on its own).
void PictureBox::operatorAction(int which, int action) {
    // setSliderPosition below triggers a SliderMove action. This guard keeps that snap-back from
    // being sent as a thumb-track message.
    if (inAction_) return;
    QScrollBar* drawn = bars_[which];
    int code = -1;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = kScrollLineDown;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = kScrollLineUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = kScrollPageDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = kScrollPageUp;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = kScrollTop;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = kScrollBottom;
            break;
        case QAbstractSlider::SliderMove:
            code = kScrollThumbTrack;
            break;
        // Any other action sends nothing.
        default:
            return;
    }
    inAction_ = true;
    // Only the thumb codes carry a position.
    const int thumb = code == kScrollThumbTrack ? drawn->sliderPosition() : 0;
    sendScrollMessage(which, ScrollWParam(code, thumb));
    if (code != kScrollThumbTrack) {
        // A step action is followed at once by the end message. The bar is then set back to the
        // stored position, undoing the step Qt made on its own.
        sendScrollMessage(which, ScrollWParam(kScrollEnd, 0));
        drawn->setSliderPosition(scroll_[which].pos);
    }
    inAction_ = false;
}

void PictureBox::thumbReleased(int which) {
    QScrollBar* drawn = bars_[which];
    inAction_ = true;
    // A drag sends no end message while tracking. On release, the final thumb position and the end
    // message are sent, and then the bar is snapped back to the stored position.
    sendScrollMessage(which, ScrollWParam(kScrollThumbPosition, drawn->sliderPosition()));
    sendScrollMessage(which, ScrollWParam(kScrollEnd, 0));
    drawn->setSliderPosition(scroll_[which].pos);
    inAction_ = false;
}
