// A picture box: a framed container whose inner area can carry a
// coordinate system of its own (a "scale"): scaleWidth units across and
// scaleHeight units down. Without one, the units are pixels.
//
// Like every window of the original platform it has two scroll bars of its
// own, hidden until shown: each keeps a range, a page and a position, and
// the operator's work on a shown bar reaches the window as scroll messages
// (ScrollMessage below). The bar itself does not move on its own: its
// position changes only when the window's code sets it, as the platform's
// scroll bars behave. The mouse wheel over the window works its shown bar
// as the wheel over the bar itself does.
#pragma once

#include <QEvent>
#include <QFrame>
#include <QRectF>
#include <array>
#include <cstdint>

class QScrollBar;

// The window's bars (SB_HORZ, SB_VERT).
enum ScrollBarId : int { kHorizontalBar = 0, kVerticalBar = 1 };

// Scroll codes, the low word of a scroll message's wParam (SB_LINEUP ...
// SB_ENDSCROLL); the thumb codes carry the thumb's position in the high word.
enum ScrollCode : int {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnd = 8,
};

// Which fields of a ScrollInfo a read or write takes (SIF_RANGE, SIF_PAGE,
// SIF_POS, SIF_DISABLENOSCROLL).
enum ScrollInfoMask : unsigned {
    kScrollRange = 1,
    kScrollPage = 2,
    kScrollPos = 4,
    kScrollDisableNoScroll = 8,
};

// A bar's state: the range min to max, the page, the position. The
// position stays between min and max - page + 1 (max with no page).
struct ScrollInfo {
    int32_t min = 0;
    int32_t max = 0;
    int32_t page = 0;
    int32_t pos = 0;
};

// wParam of a scroll message: the code in the low word, the thumb position
// in the high word (16 bits, so a position above 32767 reads back negative).
constexpr uint32_t ScrollWParam(int code, int thumbPosition) {
    return (static_cast<uint32_t>(thumbPosition) & 0xFFFFu) << 16 |
           (static_cast<uint32_t>(code) & 0xFFFFu);
}

// The message a window receives when the operator works one of its bars
// (WM_HSCROLL for the horizontal bar, WM_VSCROLL for the vertical one).
class ScrollMessage : public QEvent {
  public:
    ScrollMessage(int bar, uint32_t wParam) : QEvent(Type()), bar_(bar), wParam_(wParam) {}
    static QEvent::Type Type();
    int bar() const { return bar_; }
    uint32_t wParam() const { return wParam_; }

  private:
    int bar_;
    uint32_t wParam_;
};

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

    // Places a child in scale units. The units are kept with the child, so
    // childGeometry gives back what was set, not values rounded through
    // pixels (a field changed in pixels since is read from the pixels).
    void placeChild(QWidget* child, double left, double top, double width, double height) const;
    void placeChild(QWidget* child, const QRectF& units) const;
    QRectF childGeometry(const QWidget* child) const;

    // ---- The window's own scroll bars (bar: kHorizontalBar, kVerticalBar) ----

    // Shows or hides a bar (ShowScrollBar).
    void showScrollBar(int bar, bool show);
    bool scrollBarShown(int bar) const;
    // A bar's state (GetScrollInfo).
    ScrollInfo scrollInfo(int bar) const;
    // Writes the fields of mask (SetScrollInfo) and returns the position the
    // bar then holds. The page is kept within the range's size and the
    // position within the range less the page; a bar that needs no
    // scrolling is disabled.
    int32_t setScrollInfo(int bar, unsigned mask, const ScrollInfo& info);
    // The step of one line of a bar, at least 1 (1 until set): the wheel
    // moves the thumb by QApplication::wheelScrollLines() lines a notch. The
    // window's code moves the bar on the line messages by steps of its own.
    void setScrollLineStep(int bar, int32_t step);
    // The drawn bar, or nullptr before the bar was first used.
    QScrollBar* scrollBarControl(int bar) const;
    // Sends the window the scroll message of a bar, as the platform does for
    // the operator; true when a handler took it (the window itself takes
    // none).
    bool sendScrollMessage(int bar, uint32_t wParam);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // A wheel over the window goes to its shown bar: an upright wheel to the
    // vertical bar, a sideways one to the horizontal bar. The bar moves its
    // thumb as a drag does (a thumb-track message, the window's code sets
    // the position); with no such bar shown, or the bar at its end, the
    // event is ignored and goes on to the parent.
    void wheelEvent(QWheelEvent* event) override;

  private:
    QScrollBar* bar(int which);
    void placeBars();
    void showInfo(int which);
    void operatorAction(int which, int action);
    void thumbReleased(int which);

    double scaleWidth_ = 0;  // 0: pixels
    double scaleHeight_ = 0;
    std::array<ScrollInfo, 2> scroll_{};
    std::array<bool, 2> shown_{};
    std::array<int32_t, 2> lineStep_{1, 1};
    std::array<QScrollBar*, 2> bars_{};
    bool inAction_ = false;
};
