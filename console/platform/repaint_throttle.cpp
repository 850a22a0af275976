#include "platform/repaint_throttle.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <utility>

#include "platform/tick_count.h"

namespace {

// How far from its time a held repaint joins a reply (before it) or waits
// for one (after it): only while exchanges run back to back.
uint32_t JoinMs(uint32_t interval) {
    return interval == RepaintThrottle::kBusyFrameMs ? RepaintThrottle::kJoinMs : 0;
}

// Whether a window last repainted at lastPaint may repaint at now: its
// interval passed, or with a reply (joining) nearly so.
bool Due(uint32_t lastPaint, uint32_t now, uint32_t interval, bool joining) {
    return TicksBetween(lastPaint, now) + (joining ? JoinMs(interval) : 0) >= interval;
}

// How long the timer of a window held since lastPaint, and not due yet,
// waits: to its time, and while exchanges run a little past it for a reply.
uint32_t WaitForRepaint(uint32_t lastPaint, uint32_t now, uint32_t interval) {
    return interval - TicksBetween(lastPaint, now) + JoinMs(interval);
}

}  // namespace

RepaintThrottle::RepaintThrottle() {
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);
    connect(&due_, &QTimer::timeout, this, &RepaintThrottle::DeliverDue);
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

RepaintThrottle::~RepaintThrottle() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    for (const Window& w : windows_)
        if (w.held && w.widget)
            QCoreApplication::postEvent(w.widget, new QEvent(QEvent::UpdateRequest),
                                        Qt::LowEventPriority);
}

void RepaintThrottle::Exchanged() {
    exchanged_ = true;
    lastExchange_ = TickCount();
}

void RepaintThrottle::ReplyHandled() {
    Exchanged();
    // A held repaint whose time has (nearly) come follows this reply's work,
    // in the same wake-up; one already brought so stands.
    if (joining_) return;
    const uint32_t interval = Interval();
    for (const Window& w : windows_) {
        if (w.held && w.widget && Due(w.lastPaint, lastExchange_, interval, true)) {
            joining_ = true;
            due_.start(0);
            return;
        }
    }
}

void RepaintThrottle::WaitBegins() {
    ++waits_;
    Exchanged();
}

void RepaintThrottle::WaitEnds() {
    if (waits_ > 0) --waits_;
    Exchanged();
}

bool RepaintThrottle::Busy() const {
    // A modal dialog (a question asked during a wait) answers the operator
    // at the pace of the display.
    if (QApplication::activeModalWidget()) return false;
    return waits_ > 0 || (exchanged_ && TicksBetween(lastExchange_, TickCount()) < kBusyFrameMs);
}

uint32_t RepaintThrottle::Interval() const {
    return Busy() ? kBusyFrameMs : kFrameMs;
}

RepaintThrottle::Window* RepaintThrottle::Find(QWidget* widget) {
    for (Window& w : windows_)
        if (w.widget == widget) return &w;
    return nullptr;
}

bool RepaintThrottle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::UpdateRequest || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow() || widget == passing_) return false;
    const uint32_t now = TickCount();
    Window* w = Find(widget);
    if (!w) {
        // A window's first repaint comes at once.
        std::erase_if(windows_, [](const Window& entry) { return entry.widget.isNull(); });
        windows_.push_back({widget, now, false});
        return false;
    }
    const uint32_t interval = Interval();
    if (Due(w->lastPaint, now, interval, false)) {
        w->lastPaint = now;
        w->held = false;
        return false;
    }
    // Held back: the window stays marked as waiting for its repaint, so it
    // asks for none meanwhile, and DeliverDue gives it one.
    w->held = true;
    ArmFor(WaitForRepaint(w->lastPaint, now, interval));
    return true;
}

void RepaintThrottle::DeliverJoined() {
    // Inside a reply wait (a poll's reply taken while a Send waits for its
    // own) nothing is painted: the repaint stays on its timer.
    if (!joining_ || waits_ > 0) return;
    due_.stop();
    DeliverDue();
}

void RepaintThrottle::DeliverDue() {
    const bool joining = std::exchange(joining_, false);
    const uint32_t now = TickCount();
    const uint32_t interval = Interval();
    uint32_t next = std::numeric_limits<uint32_t>::max();
    std::vector<QPointer<QWidget>> due;
    for (Window& w : windows_) {
        if (!w.held || !w.widget) continue;
        if (Due(w.lastPaint, now, interval, joining)) {
            w.held = false;
            w.lastPaint = now;
            due.push_back(w.widget);
        } else {
            next = std::min(next, WaitForRepaint(w.lastPaint, now, interval));
        }
    }
    for (const QPointer<QWidget>& widget : due) {
        if (!widget) continue;
        passing_ = widget;
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(widget, &request);
        passing_ = nullptr;
    }
    if (next != std::numeric_limits<uint32_t>::max()) ArmFor(next);
}

void RepaintThrottle::ArmFor(uint32_t ms) {
    const int wait = static_cast<int>(std::clamp<uint32_t>(ms, 1, kBusyFrameMs + kJoinMs));
    if (due_.isActive() && due_.remainingTime() <= wait) return;
    joining_ = false;
    due_.start(wait);
}
