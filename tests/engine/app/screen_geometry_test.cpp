/*
 * Checks how a pixel size, a notch depth and an optional orientation become the Screen's
 * orientation and safe area. Screen is static state shared by the whole test program, so the
 * fixture's destructor puts back 1280 x 800 without a notch after each test.
 */
#include "engine/app/screen_geometry.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

class ScreenGeometryTest : public ::testing::Test {
protected:
    ~ScreenGeometryTest() override { ApplyScreenGeometry(1280, 800, 0); }
};

TEST_F(ScreenGeometryTest, ASimulatedNotchNarrowsTheSafeAreaAtBothSidesOfALandscapeScreen) {
    ApplyScreenGeometry(1280, 800, 60);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    // The notch comes off both ends of the width: 1280 - 2 * 60 = 1160.
    EXPECT_EQ(Screen::safeArea(), (PixelRect{60.0f, 0.0f, 1160.0f, 800.0f}));
    EXPECT_LT(Screen::safeArea().width, Screen::currentResolutionWidth());
}

TEST_F(ScreenGeometryTest, APortraitScreenLosesTheTopToTheNotch) {
    ApplyScreenGeometry(800, 1280, 60);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    // y counts from the bottom, so cutting the top leaves y at 0 and shortens the height to 1280 -
    // 60 = 1220.
    EXPECT_EQ(Screen::safeArea(), (PixelRect{0.0f, 0.0f, 800.0f, 1220.0f}));
}

TEST_F(ScreenGeometryTest, TheDisplaysOrientationWinsAndANotchNeverSwallowsTheScreen) {
    ApplyScreenGeometry(101, 50, 80, ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeRight);
    // Twice 80 would exceed the width of 101, so the inset is held at 50 and one pixel remains.
    EXPECT_EQ(Screen::safeArea(), (PixelRect{50.0f, 0.0f, 1.0f, 50.0f}));
    ApplyScreenGeometry(1280, 800, 0);
    EXPECT_EQ(Screen::safeArea(), (PixelRect{0.0f, 0.0f, 1280.0f, 800.0f}));
}

}  // namespace
}  // namespace kivo
