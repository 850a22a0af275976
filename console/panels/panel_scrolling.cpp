#include "panels/panel_scrolling.h"

#include <QScrollBar>
#include <QVariant>
#include <cmath>

namespace {

// The window property that marks a window whose scroll messages an object
// takes. It carries no address: the object reaches its window, never the
// other way round.
constexpr char kScrollProperty[] = "nvStdScroll";

int g_attached = 0;

// 32-bit signed arithmetic that wraps as the platform's does.
int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Subtract(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// A whole number, halves to even.
int32_t Whole(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

int16_t LoWord(uint32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFFu));
}

int16_t HiWord(uint32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value >> 16));
}

// ---- CMyScrollBar ---------------------------------------------------------------------

CMyScrollBar::CMyScrollBar() = default;

CMyScrollBar::~CMyScrollBar() {
    UnSubClass();
}

int CMyScrollBar::AttachedCount() {
    return g_attached;
}

void CMyScrollBar::SubClass(PictureBox* hWnd) {
    if (hWnd == nullptr || subclassed_) return;
    if (hWnd->property(kScrollProperty).isValid()) return;
    hWnd->setProperty(kScrollProperty, true);
    hWnd->installEventFilter(this);
    window_ = hWnd;
    subclassed_ = true;
    ++g_attached;
}

void CMyScrollBar::UnSubClass() {
    if (!subclassed_) return;
    if (window_) {
        window_->removeEventFilter(this);
        window_->setProperty(kScrollProperty, QVariant());
    }
    window_ = nullptr;
    subclassed_ = false;
    --g_attached;
}

bool CMyScrollBar::eventFilter(QObject* watched, QEvent* event) {
    // The type first: a window being destroyed still sends events here, and
    // reading window_ then would treat a half-destroyed object as a picture.
    if (event->type() == ScrollMessage::Type() && watched == window_) {
        auto* message = static_cast<ScrollMessage*>(event);
        message->accept();
        WindowProc(message->bar(), message->wParam());
        return true;  // the window's own handling does not see it
    }
    return QObject::eventFilter(watched, event);
}

void CMyScrollBar::WindowProc(int bar, uint32_t wParam) {
    if (bar != kHorizontalBar && bar != kVerticalBar) return;
    bool thumb = false;
    switch (LoWord(wParam)) {
        case kScrollBottom:
            SetPos(bar, Max(bar));
            break;
        case kScrollTop:
            SetPos(bar, Min(bar));
            break;
        case kScrollLineDown:
            SetPos(bar, Add(Pos(bar), smallChange_[bar]));
            break;
        case kScrollLineUp:
            SetPos(bar, Subtract(Pos(bar), smallChange_[bar]));
            break;
        case kScrollPageDown:
            SetPos(bar, Add(Pos(bar), Page(bar)));
            break;
        case kScrollPageUp:
            SetPos(bar, Subtract(Pos(bar), Page(bar)));
            break;
        case kScrollThumbPosition:
        case kScrollThumbTrack:
            SetPos(bar, HiWord(wParam));
            thumb = true;
            break;
        default:
            return;  // the end of a scroll and the rest: nothing
    }
    const int32_t position = lastPos_[bar];
    const auto& handler = bar == kVerticalBar ? (thumb ? events.VScroll : events.VChange)
                                              : (thumb ? events.HScroll : events.HChange);
    if (handler) handler(position);
}

void CMyScrollBar::ReadScrollInfo(int bar, unsigned mask) const {
    if (!window_) return;
    const ScrollInfo s = window_->scrollInfo(bar);
    if (mask & kScrollRange) {
        info_.min = s.min;
        info_.max = s.max;
    }
    if (mask & kScrollPage) info_.page = s.page;
    if (mask & kScrollPos) info_.pos = s.pos;
}

void CMyScrollBar::ApplyScrollInfo(int bar, unsigned mask) {
    if (disableNoScroll_[bar]) mask |= kScrollDisableNoScroll;
    if (!window_) return;
    lastPos_[bar] = window_->setScrollInfo(bar, mask, info_);
}

void CMyScrollBar::ShowBar(int bar, bool show) {
    if (shown_[bar] == show) return;
    shown_[bar] = show;
    if (window_) window_->showScrollBar(bar, show);
}

int32_t CMyScrollBar::Min(int bar) const {
    ReadScrollInfo(bar, kScrollRange);
    return info_.min;
}

void CMyScrollBar::SetMin(int bar, int32_t value) {
    ReadScrollInfo(bar, kScrollRange);
    info_.min = value;
    ApplyScrollInfo(bar, kScrollRange);
}

int32_t CMyScrollBar::Max(int bar) const {
    ReadScrollInfo(bar, kScrollRange);
    return info_.max;
}

void CMyScrollBar::SetMax(int bar, int32_t value) {
    ReadScrollInfo(bar, kScrollRange);
    info_.max = value;
    ApplyScrollInfo(bar, kScrollRange);
}

int32_t CMyScrollBar::Page(int bar) const {
    ReadScrollInfo(bar, kScrollPage);
    return info_.page;
}

void CMyScrollBar::SetPage(int bar, int32_t value) {
    info_.page = value;
    ApplyScrollInfo(bar, kScrollPage);
}

void CMyScrollBar::SetSmallChange(int bar, int32_t value) {
    smallChange_[bar] = value;
    // The wheel moves the window's bar by lines of the same step.
    if (window_) window_->setScrollLineStep(bar, value);
}

int32_t CMyScrollBar::Pos(int bar) const {
    ReadScrollInfo(bar, kScrollPos);
    return info_.pos;
}

void CMyScrollBar::SetPos(int bar, int32_t value) {
    info_.pos = value;
    ApplyScrollInfo(bar, kScrollPos);
}

bool CMyScrollBar::HScroll() const {
    return shown_[kHorizontalBar];
}
void CMyScrollBar::SetHScroll(bool bNewVal) {
    ShowBar(kHorizontalBar, bNewVal);
}
int32_t CMyScrollBar::HMin() const {
    return Min(kHorizontalBar);
}
void CMyScrollBar::SetHMin(int32_t nNewVal) {
    SetMin(kHorizontalBar, nNewVal);
}
int32_t CMyScrollBar::HMax() const {
    return Max(kHorizontalBar);
}
void CMyScrollBar::SetHMax(int32_t nNewVal) {
    SetMax(kHorizontalBar, nNewVal);
}
int32_t CMyScrollBar::HPage() const {
    return Page(kHorizontalBar);
}
void CMyScrollBar::SetHPage(int32_t nNewVal) {
    SetPage(kHorizontalBar, nNewVal);
}
int32_t CMyScrollBar::HPos() const {
    return Pos(kHorizontalBar);
}
void CMyScrollBar::SetHPos(int32_t nNewVal) {
    SetPos(kHorizontalBar, nNewVal);
}
int32_t CMyScrollBar::HSmallChange() const {
    return smallChange_[kHorizontalBar];
}
void CMyScrollBar::SetHSmallChange(int32_t nNewVal) {
    SetSmallChange(kHorizontalBar, nNewVal);
}
bool CMyScrollBar::HDisableNoScroll() const {
    return disableNoScroll_[kHorizontalBar];
}
void CMyScrollBar::SetHDisableNoScroll(bool bNewVal) {
    disableNoScroll_[kHorizontalBar] = bNewVal;
}

bool CMyScrollBar::VScroll() const {
    return shown_[kVerticalBar];
}
void CMyScrollBar::SetVScroll(bool bNewVal) {
    ShowBar(kVerticalBar, bNewVal);
}
int32_t CMyScrollBar::VMin() const {
    return Min(kVerticalBar);
}
void CMyScrollBar::SetVMin(int32_t nNewVal) {
    SetMin(kVerticalBar, nNewVal);
}
int32_t CMyScrollBar::VMax() const {
    return Max(kVerticalBar);
}
void CMyScrollBar::SetVMax(int32_t nNewVal) {
    SetMax(kVerticalBar, nNewVal);
}
int32_t CMyScrollBar::VPage() const {
    return Page(kVerticalBar);
}
void CMyScrollBar::SetVPage(int32_t nNewVal) {
    SetPage(kVerticalBar, nNewVal);
}
int32_t CMyScrollBar::VPos() const {
    return Pos(kVerticalBar);
}
void CMyScrollBar::SetVPos(int32_t nNewVal) {
    SetPos(kVerticalBar, nNewVal);
}
int32_t CMyScrollBar::VSmallChange() const {
    return smallChange_[kVerticalBar];
}
void CMyScrollBar::SetVSmallChange(int32_t nNewVal) {
    SetSmallChange(kVerticalBar, nNewVal);
}
bool CMyScrollBar::VDisableNoScroll() const {
    return disableNoScroll_[kVerticalBar];
}
void CMyScrollBar::SetVDisableNoScroll(bool bNewVal) {
    disableNoScroll_[kVerticalBar] = bNewVal;
}

// ---- PanelScrolling -------------------------------------------------------------------

PanelScrolling::PanelScrolling(Controls controls, Variables variables)
    : c_(controls), v_(variables) {
    QObject::connect(&c_.VScroll1, &QScrollBar::valueChanged, &c_.VScroll1,
                     [this] { VScroll1_Change(); });
}

PanelScrolling::~PanelScrolling() = default;

// The viewport's pixel mapping: BasePicture's scale lays 4990 units over its
// inner height (426 pixels in the window's layout, about 11.7 units a
// pixel), and the sheet's Top and Height are in those units, while the panel
// on the sheet is placed in twips, 15 a pixel. So the standard frame (Top
// 120, Height 4575: 313 pixels) fits the viewport unscrolled; a tall sheet
// (frame + 400 units) is taller in pixels than its frame, and at the bar's
// end (position sheet - 4990 + 1) the viewport shows the sheet down to its
// bottom, so every control of a tall panel, "Send" and "Add To Batch"
// included, scrolls into view. The bar lies over the viewport's right edge,
// beside the frame (which ends 257 pixels in).
void PanelScrolling::ScrollBarProperty(bool bDisplay) {
    if (bDisplay) {
        // The previous object goes first and gives the viewport back its own
        // handling; the bar stays shown throughout.
        myScrollBar_.reset();
        myScrollBar_ = std::make_unique<CMyScrollBar>();
        v_.ScrollBarActive = true;
        CMyScrollBar& bar = *myScrollBar_;
        bar.events.HChange = [this](int32_t p) { MyScrollBar_HChange(p); };
        bar.events.HScroll = [this](int32_t p) { MyScrollBar_HScroll(p); };
        bar.events.VChange = [this](int32_t p) { MyScrollBar_VChange(p); };
        bar.events.VScroll = [this](int32_t p) { MyScrollBar_VScroll(p); };
        bar.SubClass(&c_.BasePicture);

        bar.SetVScroll(true);
        bar.SetVDisableNoScroll(false);
        bar.SetVPos(0);
        bar.SetVMin(3);
        bar.SetVMax(Whole(c_.BasePicture.childGeometry(&c_.InnerPicture).height()));
        bar.SetVPage(Whole(c_.BasePicture.scaleHeight()));
        bar.SetVSmallChange(300);
        bar.SetHScroll(false);
        bar.SetHDisableNoScroll(false);
        return;
    }
    if (v_.ScrollBarActive && myScrollBar_) {
        myScrollBar_->SetVScroll(false);
        myScrollBar_->SetVDisableNoScroll(false);
    }
    myScrollBar_.reset();
    v_.ScrollBarActive = false;
}

void PanelScrolling::MoveSheet(double left, double top) {
    QRectF sheet = c_.BasePicture.childGeometry(&c_.InnerPicture);
    sheet.moveTo(left, top);
    c_.BasePicture.placeChild(&c_.InnerPicture, sheet);
}

void PanelScrolling::MyScrollBar_HChange(int32_t nCurPos) {
    const QRectF sheet = c_.BasePicture.childGeometry(&c_.InnerPicture);
    MoveSheet(double(v_.PicturBoxLeft) - nCurPos, sheet.top());
}

void PanelScrolling::MyScrollBar_HScroll(int32_t nCurPos) {
    MyScrollBar_HChange(nCurPos);
}

void PanelScrolling::MyScrollBar_VChange(int32_t nCurPos) {
    const QRectF sheet = c_.BasePicture.childGeometry(&c_.InnerPicture);
    MoveSheet(sheet.left(), double(v_.PicturBoxTop) - nCurPos);
}

void PanelScrolling::MyScrollBar_VScroll(int32_t nCurPos) {
    MyScrollBar_VChange(nCurPos);
}

void PanelScrolling::VScroll1_Change() {
    const QRectF sheet = c_.BasePicture.childGeometry(&c_.InnerPicture);
    MoveSheet(sheet.left(), c_.VScroll1.value());
}
