/*
 * Simulates four axes driving in a vector of holding registers. Command first brings every axis up
 * to `now` through Advance, then applies the command to the axes its mask selects. Advance turns
 * the time since each axis's last update into whole pulses, keeping the fraction as an integer
 * carry. It adds the same signed pulse count to the axis's logical and encoder registers, so reads
 * see positions moving from whatever the bank holds.
 */
#include "fake_motion.h"

#include <algorithm>

namespace fake {

namespace {

constexpr int64_t kNsPerSecond = 1'000'000'000;
constexpr uint16_t kLogicalPositions = 90;
constexpr uint16_t kEncoderPositions = 98;

constexpr uint16_t kSetSpeed = 0x0A48;
constexpr uint16_t kDriveDistance = 0x0A4E;
constexpr uint16_t kDriveEndless = 0x0A50;
constexpr uint16_t kStopSlowly = 0x0AB7;
constexpr uint16_t kStopAtOnce = 0x0AB8;
constexpr uint16_t kStopAllSlowly = 0x0AB9;
constexpr uint16_t kStopAllAtOnce = 0x0ABA;

// Moves the 32-bit value at `address` by delta; the counter wraps like the
// controller's.
void MoveRegister(std::vector<uint16_t>& holding, uint16_t address, int64_t delta) {
    // Unsigned 32-bit addition wraps like a hardware counter. `holding` must reach address + 1.
    const uint32_t value = uint32_t(holding[address]) << 16 | holding[address + 1];
    const uint32_t moved = value + uint32_t(delta);
    holding[address] = uint16_t(moved >> 16);
    holding[address + 1] = uint16_t(moved);
}

int32_t Signed32(const std::vector<uint16_t>& registers, size_t at) {
    // A command too short to carry a value reads as 0.
    if (registers.size() < at + 2) return 0;
    return int32_t(uint32_t(registers[at]) << 16 | registers[at + 1]);
}

}  // namespace

void AxisMotion::Advance(MotionTime now, std::vector<uint16_t>& holding) {
    for (size_t a = 0; a < axes_.size(); ++a) {
        Axis& axis = axes_[a];
        if (axis.mode == Mode::Standing) continue;
        // Whole pulses in integers: the whole seconds, then the nanoseconds
        // with the fraction carried over (in pulse-nanoseconds, below 1e9).
        const int64_t ns = std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::nanoseconds>(now - axis.since).count());
        // A clock reading earlier than `since` moves nothing and does not set `since` back.
        axis.since = std::max(axis.since, now);
        const int64_t part = axis.velocity * (ns % kNsPerSecond) + axis.carry;
        int64_t pulses = axis.velocity * (ns / kNsPerSecond) + part / kNsPerSecond;
        axis.carry = part % kNsPerSecond;
        // A distance drive stops exactly at its target, dropping the excess pulses and the carry.
        if (axis.mode == Mode::Distance && pulses >= axis.remaining) {
            pulses = axis.remaining;
            axis.mode = Mode::Standing;
            axis.carry = 0;
        }
        axis.remaining -= pulses;
        const int64_t delta = axis.direction * pulses;
        MoveRegister(holding, uint16_t(kLogicalPositions + 2 * a), delta);
        MoveRegister(holding, uint16_t(kEncoderPositions + 2 * a), delta);
    }
}

void AxisMotion::Command(const std::vector<uint16_t>& registers, MotionTime now,
                         std::vector<uint16_t>& holding) {
    if (registers.empty()) return;
    Advance(now, holding);
    const uint16_t code = registers[0];
    unsigned mask = 0;
    // Stop-all commands carry no mask. Any other mask above 15 stays 0 and selects no axis.
    if (code == kStopAllSlowly || code == kStopAllAtOnce) {
        mask = 0xF;
    } else if (registers.size() >= 2 && registers[1] <= 0xF) {
        mask = registers[1];
    }
    const int32_t value = Signed32(registers, 2);
    for (size_t a = 0; a < axes_.size(); ++a) {
        if (!(mask & (1u << a))) continue;
        Axis& axis = axes_[a];
        switch (code) {
            case kSetSpeed:
                axis.speed = std::max<int64_t>(value, 0);
                break;
            case kDriveDistance:
                axis.mode = value == 0 ? Mode::Standing : Mode::Distance;
                // The speed is copied at the start of the drive, so a later 0x0A48 changes only
                // later drives.
                axis.velocity = axis.speed;
                axis.direction = value < 0 ? -1 : 1;
                axis.remaining = value < 0 ? -int64_t(value) : value;
                axis.carry = 0;
                axis.since = now;
                break;
            case kDriveEndless:
                axis.mode = value == 0 ? Mode::Standing : Mode::Endless;
                // Negating through int64_t keeps INT32_MIN representable.
                axis.velocity = value < 0 ? -int64_t(value) : value;
                axis.direction = value < 0 ? -1 : 1;
                axis.carry = 0;
                axis.since = now;
                break;
            case kStopSlowly:
            case kStopAtOnce:
            case kStopAllSlowly:
            case kStopAllAtOnce:
                axis.mode = Mode::Standing;
                break;
            default:
                // An unknown code leaves every axis as Advance left it.
                return;
        }
    }
}

}  // namespace fake
