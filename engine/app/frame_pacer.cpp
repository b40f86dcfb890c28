/*
 * Turns a target rate into the shortest allowed frame period, and hands out waits that keep frame
 * starts that far apart.
 */
#include "engine/app/frame_pacer.h"

namespace kivo {
namespace {

constexpr double kVsyncGuardFactor = 1.25;

}  // namespace

double FramePeriodSeconds(int targetFrameRate, bool vsync, int displayRefreshRate) {
    const int target = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
    // At a target of 60 on a 60 Hz display the period is 1/75 s, shorter than a refresh.
    if (vsync && displayRefreshRate > 0 && target >= displayRefreshRate) {
        return 1.0 / (displayRefreshRate * kVsyncGuardFactor);
    }
    return 1.0 / target;
}

FrameLimiter::Clock::duration FrameLimiter::DelayBefore(Clock::time_point now, Clock::duration period) {
    if (!next_ || now >= *next_) {
        next_ = now + period;
        return Clock::duration::zero();
    }
    const Clock::duration delay = *next_ - now;
    *next_ += period;
    return delay;
}

}  // namespace kivo
