/*
 * Serves the tick count from a test clock when one is installed, else from the monotonic steady
 * clock.
 */
#include "platform/tick_count.h"

#include <chrono>

namespace {

uint32_t SystemTicks() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps only the low 32 bits, so the count wraps.
    return static_cast<uint32_t>(ms);
}

TickClock& InstalledClock() {
    static TickClock clock;
    return clock;
}

}  // namespace

uint32_t TickCount() {
    const TickClock& clock = InstalledClock();
    return clock ? clock() : SystemTicks();
}

void SetTickClock(TickClock clock) {
    InstalledClock() = std::move(clock);
}
