// A plain sleep: the calling thread stops for a while and no event of the
// console is delivered meanwhile (the window does not repaint or react).
// The serial console's fixed pauses use it. Tests replace it, so that a pause
// takes no time and a scripted device can answer during it.
#pragma once

#include <functional>

using PlainSleeper = std::function<void(int ms)>;

// Sleeps ms milliseconds (nothing for ms <= 0) with the sleeper in use.
void PlainSleep(int ms);

// Replaces the sleeper (tests); an empty function restores the real one.
void SetPlainSleeper(PlainSleeper sleeper);
