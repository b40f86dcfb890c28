/*
 * Checks what an InitDevice component does to the device-wide static settings: anti-aliasing by
 * memory size, the frame rate target, the busy indicator's style and the notch flag. A test adds
 * the component to a World and reads the result back from those static classes. Anti-aliasing,
 * frame rate and indicator are read right after the component is added, while the notch flag is
 * read only after the world has stepped.
 */
#include "game/startup/init_device.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/device/application.h"
#include "engine/device/busy_indicator.h"
#include "engine/device/quality_settings.h"
#include "engine/device/screen.h"
#include "engine/device/system_info.h"
#include "game/frame/public_static_vars.h"

namespace kivo {
namespace {

class InitDeviceTest : public ::testing::Test {
protected:
    ~InitDeviceTest() override {
        // These values are static and outlive the test's world, so they are put back for whichever
        // test runs next.
        SystemInfo::SetSystemMemorySize(0);
        Screen::SetSize(1280, 800);
        Screen::SetSafeArea({0.0f, 0.0f, 1280.0f, 800.0f});
        PublicStaticVars::Reset();
    }
    InitDevice* Create() { return world.CreateGameObject("InitDevice")->AddComponent<InitDevice>(); }

    World world;
};

TEST_F(InitDeviceTest, SwitchesAntiAliasingOffBelow768Megabytes) {
    const std::pair<int, int> cases[] = {{767, 0}, {768, 4}, {512, 0}, {4096, 4}};
    for (const auto& [megabytes, samples] : cases) {
        World device;
        // Set again for each case: the 767 MB case leaves 0 behind, and the 768 MB case expects to
        // find 4 untouched.
        QualitySettings::SetAntiAliasing(4);
        SystemInfo::SetSystemMemorySize(megabytes);
        device.CreateGameObject("InitDevice")->AddComponent<InitDevice>();
        EXPECT_EQ(QualitySettings::antiAliasing(), samples) << megabytes << " MB";
    }
}

TEST_F(InitDeviceTest, AimsAt60FramesAndTheLargeBusyIndicator) {
    Create();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(BusyIndicator::style(), BusyIndicatorStyle::Large);
}

TEST_F(InitDeviceTest, DetectsANotchFromTheSafeAreaJustBeforeTheFirstFrame) {
    Screen::SetSize(2400, 1080);
    Create();
    world.Step();
    EXPECT_FALSE(PublicStaticVars::hasNotch) << "a safe area as wide as the screen is no notch";

    // A fresh component is needed, because the one in the first world has already had its first
    // frame.
    World later;
    later.CreateGameObject("InitDevice")->AddComponent<InitDevice>();
    // Known only once the window exists: after creation, before the first frame.
    Screen::SetSafeArea({80.0f, 0.0f, 2320.0f, 1080.0f});
    later.Step();
    EXPECT_TRUE(PublicStaticVars::hasNotch);
    Screen::SetSafeArea({0.0f, 0.0f, 2400.0f, 1080.0f});
    later.StepFrames(3);
    EXPECT_TRUE(PublicStaticVars::hasNotch) << "never set back";
}

}  // namespace
}  // namespace kivo
