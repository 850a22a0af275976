// A scroll bar that draws itself again only when what it shows changes:
// the place and size of its slider, whether it can scroll at all and
// whether it stands at either end (the arrows' look), and then, when only
// the slider changed, only where the slider was and is. A log scrolled by
// a row or two, or grown by a row, mostly moves the slider by less than a
// pixel; drawing the bar again would also draw every widget under it.
// A bar whose style draws every pixel of its place is marked opaque, so
// that Qt draws a change of it without first drawing each widget under it
// (the window, the tab page, the grid's frame) in the changed part. Finding
// that out costs drawings of the whole bar, so a bar does it when its
// slider first moves alone (a log following its rows), not while the
// window is set up.
//
// Relies on Qt where it documents nothing (found with Qt 6.4): QScrollBar::sliderChange does no
// more than update() the whole bar; the bar's style option and size hint change only with an
// event reaching the bar or a new orientation; a moved slider changes the bar only within
// kSliderMargin of its old and new places; and a style that draws every pixel of a bar into an
// image, in the three looks probed, does so on screen in any look the bar takes.
#pragma once

#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <QStyleOptionSlider>

namespace flex_grid_detail {

class SteadyScrollBar : public QScrollBar {
  public:
    SteadyScrollBar(Qt::Orientation orientation, QWidget* parent)
        : QScrollBar(orientation, parent) {}

    // Kept while no event reaches the bar and its orientation stays (a new
    // orientation comes without an event): the view asks for it, through
    // the largest view its scroll bars could leave, whenever a log that
    // fits its view gains a row, and the scroll bar's own makes its style
    // option whole each time.
    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Pixels around the slider's rectangle a style may draw it on (a frame
    // or a shadow).
    static constexpr int kSliderMargin = 2;

    struct Shown {
        QRect slider;
        bool scrolls = false;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Shown&) const = default;
    };
    // The bar's style option is made whole once and kept while no event
    // reaches the bar; a log growing or scrolling changes only the range,
    // the steps and the position, which are taken anew at every look
    // (making the option whole copies the palette and the font's metrics
    // and asks the window for its state, for each row a log adds).
    Shown Look() const;
    // The style draws every pixel of the bar as it stands, with its slider
    // pointed at, pressed, or neither: drawn into a transparent image, no
    // pixel stays even partly transparent. A bar that fades in and out is
    // never opaque.
    bool CoversItsPlace() const;

    Shown drawn_;
    // Whether the attribute says what the style draws now.
    bool coverKnown_ = false;
    mutable QStyleOptionSlider option_;
    mutable bool optionKnown_ = false;
    mutable QSize hint_;
    mutable Qt::Orientation hintOrientation_ = Qt::Vertical;
    mutable bool hintKnown_ = false;
};

}  // namespace flex_grid_detail
