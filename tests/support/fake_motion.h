// The fake controller's axes in motion: the drive and stop commands written
// to the command register move the logical and encoder positions of the
// register bank, so that a poller or a graph reading them sees the axes move.
//
// Commands (the first register is the command code; an axis mask is one
// register, X = 1, Y = 2, Z = 4, U = 8; a 32-bit value is two registers,
// high word first, signed):
//   0x0A48 (axis mask, speed)      the speed of the drives that start later,
//                                  in pulses per second (8000 until set; a
//                                  negative speed counts as 0)
//   0x0A4E (axis mask, pulses)     a drive by that many pulses from where the
//                                  axis stands, at its speed
//   0x0A50 (axis mask, velocity)   a drive without end at |velocity| pulses
//                                  per second, in the velocity's direction
//   0x0AB7, 0x0AB8 (axis mask)     the axes stop where they stand
//   0x0AB9, 0x0ABA                 every axis stops where it stands
// A mask above 15 (a variable reference) moves nothing. Other commands are
// ignored.
//
// The positions are holding registers 90 + 2a (logical) and 98 + 2a (encoder)
// for axis a = 0 (X) to 3 (U), 32-bit, high word first; both move by the same
// number of pulses, from whatever the bank holds (a write of zeros while an
// axis drives moves it on from zero). Time is read from a clock that tests
// may replace; the distance covered is the speed times the time since the
// last update, in whole pulses, the fraction carried over to the next update.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace fake {

using MotionTime = std::chrono::steady_clock::time_point;
using MotionClock = std::function<MotionTime()>;

class AxisMotion {
  public:
    // The positions as they stand at `now`, written into the bank.
    void Advance(MotionTime now, std::vector<uint16_t>& holding);
    // Applies one command (its registers, the code first) arriving at `now`.
    void Command(const std::vector<uint16_t>& registers, MotionTime now,
                 std::vector<uint16_t>& holding);

  private:
    enum class Mode { Standing, Distance, Endless };
    struct Axis {
        int64_t speed = 8000;  // for the next distance drive
        Mode mode = Mode::Standing;
        int64_t velocity = 0;   // of the drive under way, pulses per second
        int direction = 1;      // +1 or -1
        int64_t remaining = 0;  // pulses still to go (distance drive)
        int64_t carry = 0;      // fraction of a pulse covered, in 1e-9 pulses
        MotionTime since{};     // last update
    };
    std::array<Axis, 4> axes_;
};

}  // namespace fake
