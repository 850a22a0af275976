// Delivering the console's events from a test for a while or until
// something holds, and counting a window's repaints.
#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <functional>

#include "platform/event_wait.h"

namespace test_support {

// Delivers events until the condition holds; false after limitMs.
inline bool PumpUntil(const std::function<bool()>& condition, int limitMs = 5000) {
    QElapsedTimer wall;
    wall.start();
    while (!condition()) {
        if (wall.elapsed() > limitMs) return false;
        ProcessPendingEvents();
        SleepUntilNextEvent();
    }
    return true;
}

// Delivers events for about ms milliseconds of real time.
inline void PumpFor(int ms) {
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < ms) {
        ProcessPendingEvents();
        SleepUntilNextEvent();
    }
}

// Installed on a window: counts the update requests that reach it, past
// every filter of the application.
struct RepaintCounter : QObject {
    int repaints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) ++repaints;
        return false;
    }
};

}  // namespace test_support
