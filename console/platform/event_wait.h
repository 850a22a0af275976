// Waiting while the window stays responsive, without spinning a core.
//
// A wait is a loop: deliver the pending events, check what the wait waits
// for, then sleep in the event loop until the next event arrives or a few
// milliseconds have passed. Every wait also ends when the program is ending.
// A wait for a reply on a socket sleeps on the socket itself instead, so
// that the reply is taken the moment it arrives.
#pragma once

#include <cstdint>

// Longest sleep of one pass of a wait loop, in milliseconds.
inline constexpr int kWaitSliceMs = 5;

// Delivers every pending event and returns.
void ProcessPendingEvents();

// Sleeps in the event loop until the next event arrives (and delivers it) or
// maxMs milliseconds have passed. maxMs <= 0 returns at once.
void SleepUntilNextEvent(int maxMs = kWaitSliceMs);

// Waits until at least ms milliseconds of the tick count have passed,
// delivering events meanwhile; ms <= 0 makes one pass. Elapsed time is taken
// modulo 2^32; should the tick count ever go backwards, the wait starts
// again from the new reading. Returns false when it ended because the
// program is ending, true otherwise.
bool WaitMilliseconds(int32_t ms);
