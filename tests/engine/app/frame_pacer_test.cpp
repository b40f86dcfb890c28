#include "engine/app/frame_pacer.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(FramePacerTest, ThePeriodFollowsTheTargetUnlessTheRefreshPacesTheLoop) {
    struct Case {
        int target;
        bool vsync;
        int refresh;
        double framesPerSecond;
    };
    const Case cases[] = {
        {-1, false, 60, 60.0},   // the default target without vsync
        {30, false, 60, 30.0},
        {-1, true, 0, 60.0},     // vsync on a display of unknown refresh: the limiter holds the target
        {30, true, 60, 30.0},    // below the refresh: the limiter decides
        {60, true, 60, 75.0},    // the refresh paces; the limiter only guards, clear of the refresh
        {-1, true, 144, 60.0},   // a fast display: the default target still holds
        {120, true, 60, 75.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(1.0 / FramePeriodSeconds(c.target, c.vsync, c.refresh), c.framesPerSecond)
            << c.target << " fps, vsync " << c.vsync << ", " << c.refresh << " Hz";
    }
}

TEST(FramePacerTest, FrameStartsArePeriodsApartAndALateFrameStartsTheCountAnew) {
    using namespace std::chrono_literals;
    FrameLimiter limiter;
    const FrameLimiter::Clock::time_point start{};
    EXPECT_EQ(limiter.DelayBefore(start, 10ms), 0ms);
    EXPECT_EQ(limiter.DelayBefore(start + 3ms, 10ms), 7ms);   // the frame starts at 10
    EXPECT_EQ(limiter.DelayBefore(start + 14ms, 10ms), 6ms);  // and the next at 20
    EXPECT_EQ(limiter.DelayBefore(start + 35ms, 10ms), 0ms);  // late: no hurry to catch up
    EXPECT_EQ(limiter.DelayBefore(start + 36ms, 10ms), 9ms);
}

}  // namespace
}  // namespace kivo
