/*
 * Routes every pause through one stored sleeper function, and falls back to a real thread sleep
 * when none is installed.
 */
#include "platform/plain_sleep.h"

#include <chrono>
#include <thread>

namespace {

PlainSleeper& Sleeper() {
    static PlainSleeper sleeper;
    return sleeper;
}

}  // namespace

void PlainSleep(int ms) {
    if (ms <= 0) return;
    if (const PlainSleeper& sleeper = Sleeper()) {
        sleeper(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetPlainSleeper(PlainSleeper sleeper) {
    Sleeper() = std::move(sleeper);
}
