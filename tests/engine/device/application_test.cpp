/*
 * Checks settings that are reached through static calls while a World is alive: the quit request,
 * the target frame rate, the antialiasing level and the busy indicator. Each test creates a World
 * before it touches them, then sets a value and reads it back.
 */
#include "engine/device/application.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/device/busy_indicator.h"
#include "engine/device/quality_settings.h"

namespace kivo {
namespace {

TEST(Application, QuitIsARequestTheLoopReadsAndBelongsToItsWorld) {
    {
        World world;
        EXPECT_FALSE(Application::isQuitRequested());
        Application::Quit();
        world.Step();
        EXPECT_TRUE(Application::isQuitRequested());
    }
    // The static flag must not leak from the ended world into this one.
    World next;
    EXPECT_FALSE(Application::isQuitRequested());
}

TEST(Application, TargetFrameRateLeavesThePlatformDefaultForNoRate) {
    World world;
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Zero means no rate and reads back as -1, the same as before a rate was set.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

TEST(QualitySettings, AntiAliasingRoundsDownToASupportedSampleCount) {
    World world;
    EXPECT_EQ(QualitySettings::antiAliasing(), 2);
    // The kept counts are 0, 2, 4 and 8: 7 drops to 4, 16 is capped at 8, and 1 or a negative
    // request becomes 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {16, 8}, {-4, 0}};
    for (auto [requested, kept] : cases) {
        QualitySettings::SetAntiAliasing(requested);
        EXPECT_EQ(QualitySettings::antiAliasing(), kept) << requested;
    }
}

TEST(BusyIndicator, IsASwitchWithAStyle) {
    World world;
    EXPECT_EQ(BusyIndicator::style(), BusyIndicatorStyle::DontShow);
    BusyIndicator::SetStyle(BusyIndicatorStyle::Large);
    EXPECT_EQ(BusyIndicator::style(), BusyIndicatorStyle::Large);

    BusyIndicator::Stop();  // stopping what never started is harmless
    EXPECT_FALSE(BusyIndicator::isRunning());
    BusyIndicator::Start();
    // Starts are not counted, so the single Stop below ends both.
    BusyIndicator::Start();
    EXPECT_TRUE(BusyIndicator::isRunning());
    BusyIndicator::Stop();
    EXPECT_FALSE(BusyIndicator::isRunning());
}

}  // namespace
}  // namespace kivo
