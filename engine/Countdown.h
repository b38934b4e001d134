#pragma once

#include <limits>

namespace twinpath {

// What an idle wait with no end of its own lasts (see Behaviour::IdleSeconds).
inline constexpr double kIdleForever = std::numeric_limits<double>::infinity();

// A timer in float seconds that counts down by the frame's elapsed time.
// A timer at 0 or below is idle (the game parks them at -1 or 0); its action
// fires in the frame in which a running timer reaches 0 or less. It reads
// and assigns as the float it holds, so fields keep their names and values.
class Countdown {
public:
    constexpr Countdown(float seconds = -1.0f) : left_(seconds) {}  // NOLINT: reads as a float field
    constexpr Countdown& operator=(float seconds) {
        left_ = seconds;
        return *this;
    }
    constexpr operator float() const { return left_; }  // NOLINT: reads as a float field

    constexpr bool Running() const { return left_ > 0; }
    // Seconds until a running timer fires; forever for an idle one.
    constexpr double Until() const { return Running() ? static_cast<double>(left_) : kIdleForever; }

    // Counts down a running timer; true in the frame it reaches 0 or less.
    constexpr bool Tick(float dt) {
        if (!(left_ > 0)) return false;
        left_ -= dt;
        return left_ <= 0;
    }

    // Counts down a timer at 0 or above: one at exactly 0 goes once more,
    // to below 0. For the timers that only -1 parks and that the code reads
    // itself (a button lock-out, a step's wait) rather than firing on them.
    constexpr void TickFromZero(float dt) {
        if (left_ >= 0) left_ -= dt;
    }

private:
    float left_;
};

}  // namespace twinpath
