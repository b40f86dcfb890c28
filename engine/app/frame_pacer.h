#pragma once

#include <chrono>
#include <optional>

namespace kivo {

// The frame rate a window aims for when the game sets none.
inline constexpr int kDefaultFrameRate = 60;

// The shortest time between two frame starts that the limiter allows, in seconds. A swap
// that waits for the display's refresh already paces the loop when the target is at least
// the refresh rate; the limiter then only stops displays whose swaps do not wait (virtual
// ones) from running away, and stays clear of the refresh so the two never beat.
double FramePeriodSeconds(int targetFrameRate, bool vsync, int displayRefreshRate);

// Spaces frame starts a period apart; a frame that starts late starts the count anew
// rather than hurrying the next ones.
class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // How long to wait before the frame that would start at `now`.
    Clock::duration DelayBefore(Clock::time_point now, Clock::duration period);

private:
    std::optional<Clock::time_point> next_;
};

}  // namespace kivo
