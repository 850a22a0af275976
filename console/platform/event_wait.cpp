/*
 * Blocks the caller while Qt keeps delivering events, so the window stays responsive without
 * spinning. ProcessPendingEvents drains the queue, SleepUntilNextEvent blocks in the event loop
 * behind a single-shot precise timer, and WaitMilliseconds alternates the two until the tick count
 * shows the time has passed or the program is ending.
 */
#include "platform/event_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "platform/program.h"
#include "platform/tick_count.h"

void ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SleepUntilNextEvent(int maxMs) {
    if (maxMs <= 0) return;
    // The timer's own event wakes the loop when nothing else arrives.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(maxMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool WaitMilliseconds(int32_t ms) {
    uint32_t start = TickCount();
    for (;;) {
        ProcessPendingEvents();
        if (ProgramEnding()) return false;
        const uint32_t now = TickCount();
        // Modulo 2^32; a "negative" difference means the clock went backwards.
        auto elapsed = static_cast<int32_t>(TicksBetween(start, now));
        if (elapsed < 0) {
            start = now;
            elapsed = 0;
        }
        if (elapsed >= ms) return true;
        // Each sleep is capped by the slice and by the time left: with ms 12 and elapsed 10 it
        // sleeps at most 2 ms, so the wait does not overshoot by a whole slice.
        SleepUntilNextEvent(std::min<int32_t>(kWaitSliceMs, ms - elapsed));
    }
}
