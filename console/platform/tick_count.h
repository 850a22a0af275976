// The console's millisecond tick count: 32 bits wide, so it wraps after about
// 49.7 days. Elapsed times are differences taken modulo 2^32, so a wrap
// neither stops a wait nor ends it early.
#pragma once

#include <cstdint>
#include <functional>

using TickClock = std::function<uint32_t()>;

// The current tick count of the clock in use.
uint32_t TickCount();

// Replaces the clock (tests); an empty function restores the system clock.
void SetTickClock(TickClock clock);

// Milliseconds from start to now, modulo 2^32.
constexpr uint32_t TicksBetween(uint32_t start, uint32_t now) {
    return now - start;
}
