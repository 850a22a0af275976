// Paces the repaints of the program's top-level windows.
//
// A widget that changes asks its top-level window for a repaint (an update
// request); the window then paints everything that changed since its last
// paint and shows it. While requests and replies follow one another in
// microseconds, painting after each of them would cost many times the
// exchange itself, for pictures nobody can see. The throttle therefore lets
// a window repaint at most once per display frame (kFrameMs), and about
// every kBusyFrameMs while exchanges run back to back: while a reply is
// awaited, and until kBusyFrameMs after the last request went out or reply
// was handled, unless a modal dialog is open. A request that comes too
// early is held back, never dropped: the window repaints, with everything
// that changed meanwhile, as soon as its time has come, so the last state
// is always shown shortly after the exchanges stop.
//
// While exchanges run, a held repaint comes with a reply rather than on a
// wake-up of its own: a reply handled up to kJoinMs before the repaint's
// time brings it (right after the reply's own work), and the repaint's own
// timer waits up to kJoinMs past its time for one. Exchanges that come
// periodically (position polling every 50 ms, say) then wake the program
// no more often than they do anyway, the repaint finds what it draws just
// written, and a request and its reply show in the same picture. Repaints
// are then kBusyFrameMs - kJoinMs to kBusyFrameMs + kJoinMs apart.
//
// Times are taken from the console's tick count (TickCount), which tests
// can replace.
//
// Qt behaviours the throttle relies on, to check at a Qt upgrade (as found
// with Qt 6.4):
//  - Every repaint of a window's widgets (update() and repaint()) reaches the top-level QWidget as
//    a QEvent::UpdateRequest through the application's event filters; else repaints go unpaced.
//  - The repaint manager's pending update request: while one it posted is unhandled it posts no
//    other and gathers the changes, so a held-back window waits for DeliverDue's request; the
//    destructor posts one for a window still held, which would never repaint otherwise.
//  - An UpdateRequest sent to the window with QCoreApplication::sendEvent paints everything it
//    gathered: if Qt ignored requests it did not post, a held window would never repaint.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <vector>

class QWidget;

class RepaintThrottle : public QObject {
  public:
    // Shortest time between two repaints of a window: one display frame.
    static constexpr uint32_t kFrameMs = 16;
    // Time between two repaints while exchanges run back to back.
    static constexpr uint32_t kBusyFrameMs = 100;
    // How far from its time a held repaint joins a reply, then.
    static constexpr uint32_t kJoinMs = 5;

    // Paces every top-level window of the application while it exists.
    RepaintThrottle();
    // A repaint still held back is asked for again, to come the usual way.
    ~RepaintThrottle() override;
    RepaintThrottle(const RepaintThrottle&) = delete;
    RepaintThrottle& operator=(const RepaintThrottle&) = delete;

    // A request went out.
    void Exchanged();
    // A reply was handled: a held repaint whose time has (nearly) come
    // follows right after (from the event loop, unless DeliverJoined comes
    // first).
    void ReplyHandled();
    // The work around a handled reply is over: a repaint the reply brought
    // comes now, not on a pass of the event loop of its own; during a reply
    // wait it still comes from the event loop.
    void DeliverJoined();
    // A reply wait begins or ends; waits may nest.
    void WaitBegins();
    void WaitEnds();

    // Exchanges run back to back now, and no modal dialog is open: repaints
    // come at most every kBusyFrameMs.
    bool Busy() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Window {
        QPointer<QWidget> widget;
        uint32_t lastPaint = 0;
        bool held = false;
    };

    uint32_t Interval() const;
    // The window's entry; nullptr when it has never been repainted.
    Window* Find(QWidget* widget);
    // Repaints the held windows whose time has come; arms the timer for the
    // rest.
    void DeliverDue();
    void ArmFor(uint32_t ms);

    std::vector<Window> windows_;
    QTimer due_;
    int waits_ = 0;
    bool exchanged_ = false;
    uint32_t lastExchange_ = 0;
    // The timer runs, started by a reply that a held repaint joins; cleared
    // when the timer fires or is started anew.
    bool joining_ = false;
    // The window being repainted by DeliverDue: its request passes.
    QWidget* passing_ = nullptr;
};
