/*
 * Checks that the safe area follows the screen size while it covers the whole screen and stays put
 * otherwise.
 */
#include "engine/device/screen.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

class ScreenTest : public ::testing::Test {
protected:
    ~ScreenTest() override {
        // The state is static, so each test hands the next one the same size and area.
        Screen::SetSize(1280, 800);
        Screen::SetSafeArea({0.0f, 0.0f, 1280.0f, 800.0f});
    }
};

TEST_F(ScreenTest, AFullSafeAreaFollowsTheSizeAndANotchStays) {
    Screen::SetSize(1920, 1080);
    EXPECT_EQ(Screen::safeArea(), (PixelRect{0.0f, 0.0f, 1920.0f, 1080.0f}));
    EXPECT_EQ(Screen::currentResolutionWidth(), 1920);

    // 88 + 1832 = 1920, so this area reaches the right edge but leaves a strip at the left;
    // growing to 2400 must not widen it.
    const PixelRect notched{88.0f, 0.0f, 1832.0f, 1080.0f};
    Screen::SetSafeArea(notched);
    Screen::SetSize(2400, 1080);
    EXPECT_EQ(Screen::safeArea(), notched);
    EXPECT_LT(Screen::safeArea().width, static_cast<float>(Screen::currentResolutionWidth()));
}

}  // namespace
}  // namespace kivo
