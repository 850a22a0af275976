#include "platform/flex_grid/steady_scroll_bar.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <utility>

namespace flex_grid_detail {

QSize SteadyScrollBar::sizeHint() const {
    if (!hintKnown_ || hintOrientation_ != orientation()) {
        hint_ = QScrollBar::sizeHint();
        hintOrientation_ = orientation();
        hintKnown_ = true;
    }
    return hint_;
}

bool SteadyScrollBar::event(QEvent* event) {
    const bool handled = QScrollBar::event(event);
    // Whatever reaches the bar but a paint (the pointer, focus, the
    // window's activation, a timer of a fading bar, the style, the
    // font, the size) may change its state flags or its size hint:
    // taken anew when next asked for.
    if (event->type() != QEvent::Paint) optionKnown_ = hintKnown_ = false;
    switch (event->type()) {
        // A style's polish sets the attribute as it likes; what the
        // style draws changes with the style, the palette, the enabled
        // state and the size: found out anew when next needed.
        case QEvent::Polish:
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
        case QEvent::Resize:
            setAttribute(Qt::WA_OpaquePaintEvent, false);
            coverKnown_ = false;
            break;
        default:
            break;
    }
    return handled;
}

void SteadyScrollBar::sliderChange(SliderChange change) {
    // Being dragged or pointed at, the bar shows more than its place.
    if (isSliderDown() || underMouse()) {
        QScrollBar::sliderChange(change);
        return;
    }
    const Shown now = Look();
    if (now == drawn_) return;
    if (now.scrolls != drawn_.scrolls || now.atMinimum != drawn_.atMinimum ||
        now.atMaximum != drawn_.atMaximum || drawn_.slider.isEmpty()) {
        QScrollBar::sliderChange(change);
        return;
    }
    // Only the slider moved or changed its length: the bar changes where
    // the slider was drawn and where it is now. Drawing just that keeps
    // the groove's tall gradient and the widgets under the bar out of
    // the repaint.
    if (!coverKnown_) {
        setAttribute(Qt::WA_OpaquePaintEvent, CoversItsPlace());
        coverKnown_ = true;
    }
    const QRect was =
        drawn_.slider.adjusted(-kSliderMargin, -kSliderMargin, kSliderMargin, kSliderMargin);
    const QRect is =
        now.slider.adjusted(-kSliderMargin, -kSliderMargin, kSliderMargin, kSliderMargin);
    // Both lie across the whole bar alike: where they meet, the
    // rectangle around both is just their union.
    if (was.adjusted(-1, -1, 1, 1).intersects(is)) {
        update(was | is);
    } else {
        update(was);
        update(is);
    }
}

void SteadyScrollBar::paintEvent(QPaintEvent* event) {
    drawn_ = Look();
    QScrollBar::paintEvent(event);
}

SteadyScrollBar::Shown SteadyScrollBar::Look() const {
    if (!optionKnown_) {
        option_ = QStyleOptionSlider();
        initStyleOption(&option_);
        optionKnown_ = true;
    } else {
        option_.rect = rect();
        option_.direction = layoutDirection();
        option_.orientation = orientation();
        option_.state.setFlag(QStyle::State_Horizontal, orientation() == Qt::Horizontal);
        option_.minimum = minimum();
        option_.maximum = maximum();
        option_.sliderPosition = sliderPosition();
        option_.sliderValue = value();
        option_.singleStep = singleStep();
        option_.pageStep = pageStep();
        option_.upsideDown = invertedAppearance();
    }
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option_, QStyle::SC_ScrollBarSlider, this),
        minimum() < maximum(), value() == minimum(), value() == maximum()};
}

bool SteadyScrollBar::CoversItsPlace() const {
    if (width() <= 0 || height() <= 0 ||
        style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this))
        return false;
    const qreal ratio = devicePixelRatio();
    QImage probe(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    probe.setDevicePixelRatio(ratio);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    const std::pair<QStyle::SubControl, QStyle::StateFlag> looks[] = {
        {QStyle::SC_None, QStyle::State_None},
        {QStyle::SC_ScrollBarSlider, QStyle::State_MouseOver},
        {QStyle::SC_ScrollBarSlider, QStyle::State_Sunken}};
    for (const auto& [active, state] : looks) {
        probe.fill(Qt::transparent);
        QStyleOptionSlider look = option;
        look.activeSubControls = active;
        look.state |= state;
        {
            QPainter painter(&probe);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &look, &painter, this);
        }
        for (int y = 0; y < probe.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
            if (std::any_of(line, line + probe.width(),
                            [](QRgb pixel) { return qAlpha(pixel) != 255; }))
                return false;
        }
    }
    return true;
}

}  // namespace flex_grid_detail
