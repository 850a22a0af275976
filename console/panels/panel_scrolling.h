// Scrolling of the tall parameter panels.
//
// Most panels fit the viewport BasePicture. A taller panel makes the sheet
// InnerPicture taller than the viewport and turns on the viewport's own
// vertical scroll bar; moving the bar (its arrows, trough and thumb, or the
// wheel over the viewport) moves the sheet up and down.
//
// CMyScrollBar manages the built-in scroll bars of one window: it reads and
// writes their range, page and position, and it takes the window's scroll
// messages (an event filter installed by SubClass, removed again when the
// object goes) and turns them into its events. PanelScrolling holds the
// object of the viewport and moves the sheet on its events;
// ScrollBarProperty switches the arrangement on and off.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/picture_box.h"

class QScrollBar;

// The low and the high 16 bits of a 32-bit value, as signed 16-bit numbers.
int16_t LoWord(uint32_t value);
int16_t HiWord(uint32_t value);

class CMyScrollBar : public QObject {
    Q_OBJECT
  public:
    CMyScrollBar();
    // Gives the window back its own handling of scroll messages (the bar
    // stays as it is).
    ~CMyScrollBar() override;

    // The horizontal bar: shown by this object, its range, page, position,
    // line step (also the step of the window's bar, by which the wheel
    // scrolls), and whether writes disable rather than hide a bar that is
    // not needed.
    bool HScroll() const;
    void SetHScroll(bool bNewVal);
    int32_t HMin() const;
    void SetHMin(int32_t nNewVal);
    int32_t HMax() const;
    void SetHMax(int32_t nNewVal);
    int32_t HPage() const;
    void SetHPage(int32_t nNewVal);
    int32_t HPos() const;
    void SetHPos(int32_t nNewVal);
    int32_t HSmallChange() const;
    void SetHSmallChange(int32_t nNewVal);
    bool HDisableNoScroll() const;
    void SetHDisableNoScroll(bool bNewVal);

    // The same for the vertical bar.
    bool VScroll() const;
    void SetVScroll(bool bNewVal);
    int32_t VMin() const;
    void SetVMin(int32_t nNewVal);
    int32_t VMax() const;
    void SetVMax(int32_t nNewVal);
    int32_t VPage() const;
    void SetVPage(int32_t nNewVal);
    int32_t VPos() const;
    void SetVPos(int32_t nNewVal);
    int32_t VSmallChange() const;
    void SetVSmallChange(int32_t nNewVal);
    bool VDisableNoScroll() const;
    void SetVDisableNoScroll(bool bNewVal);

    // Attaches the object to a window and takes its scroll messages. Nothing
    // happens for no window or a window another object is attached to.
    void SubClass(PictureBox* hWnd);

    // The events, each with the bar's new position: a line, page, top or
    // bottom move (HChange, VChange) and a thumb move (HScroll, VScroll).
    struct Events {
        std::function<void(int32_t nCurPos)> HChange;
        std::function<void(int32_t nCurPos)> HScroll;
        std::function<void(int32_t nCurPos)> VChange;
        std::function<void(int32_t nCurPos)> VScroll;
    };
    Events events;

    // How many objects are attached to a window at this moment.
    static int AttachedCount();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // One scroll message of a bar.
    void WindowProc(int bar, uint32_t wParam);
    // Reads the fields of mask of a bar into the shared record, and writes
    // them from it (keeping the position the platform then holds).
    void ReadScrollInfo(int bar, unsigned mask) const;
    void ApplyScrollInfo(int bar, unsigned mask);
    void ShowBar(int bar, bool show);
    void UnSubClass();

    int32_t Min(int bar) const;
    void SetMin(int bar, int32_t value);
    int32_t Max(int bar) const;
    void SetMax(int bar, int32_t value);
    int32_t Page(int bar) const;
    void SetPage(int bar, int32_t value);
    int32_t Pos(int bar) const;
    void SetPos(int bar, int32_t value);
    void SetSmallChange(int bar, int32_t value);

    QPointer<PictureBox> window_;
    bool subclassed_ = false;
    std::array<bool, 2> shown_{};
    std::array<bool, 2> disableNoScroll_{};
    std::array<int32_t, 2> smallChange_{};
    std::array<int32_t, 2> lastPos_{};
    mutable ScrollInfo info_;  // one record shared by both bars
};

// The viewport's scroll bar and the sheet it moves.
class PanelScrolling {
  public:
    struct Controls {
        PictureBox& BasePicture;
        PictureBox& InnerPicture;
        QScrollBar& VScroll1;  // the spare bar beside the viewport, kept hidden
    };
    struct Variables {
        const int32_t& PicturBoxTop;  // the sheet's place at load
        const int32_t& PicturBoxLeft;
        bool& ScrollBarActive;
    };

    PanelScrolling(Controls controls, Variables variables);
    ~PanelScrolling();

    // True: a new scroll object on the viewport, its vertical bar shown and
    // set to the sheet (range 3 to the sheet's height, page the viewport's
    // height, line step 300). False: the bar hidden and the object gone.
    void ScrollBarProperty(bool bDisplay);

    // The current scroll object, or nullptr.
    CMyScrollBar* MyScrollBar() const { return myScrollBar_.get(); }

    // The scroll object's events move the sheet by the bar's position.
    void MyScrollBar_HChange(int32_t nCurPos);
    void MyScrollBar_HScroll(int32_t nCurPos);
    void MyScrollBar_VChange(int32_t nCurPos);
    void MyScrollBar_VScroll(int32_t nCurPos);
    // The spare bar's value is the sheet's Top.
    void VScroll1_Change();

  private:
    void MoveSheet(double left, double top);

    Controls c_;
    Variables v_;
    std::unique_ptr<CMyScrollBar> myScrollBar_;
};
