/*
 * Checks a slider's value, its notifications, its visuals and its response to touch. The listener
 * collects each reported value, so a test can tell a silent change from a reported one.
 */
#include "engine/ui/slider.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace kivo {
namespace {

// A 200-unit slider centred on the screen, with a fill and a handle.
class SliderTest : public test::UiFixture {
protected:
    SliderTest() {
        Image& background = MakeImage("slider", root(), {0, 0}, {200, 20});
        slider = background.gameObject().AddComponent<Slider>();
        // The fill has no size of its own, so its width comes from its anchors alone.
        fill = &MakeRect("fill", background.transform(), {0, 0}, {0, 0});
        handle = &MakeRect("handle", background.transform(), {0, 0}, {10, 20});
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
        world.Step();
    }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, NotifiesChangesButNotSilentSetsOrRepeats) {
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);
    slider->SetValueWithoutNotify(0.5f);
    // Above the range, 7 is cut to 1. That differs from the silent 0.5, so it is reported, unlike
    // the repeated 0.25.
    slider->SetValue(7.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(SliderTest, FillAndHandleShowTheValue) {
    slider->SetValueWithoutNotify(0.25f);
    // No step is needed before reading. A quarter of 200 units is 50, which puts the handle at
    // -100 + 50 = -50 from the centre.
    EXPECT_EQ(fill->anchorMax(), Vec2(0.25f, 1.0f));
    EXPECT_EQ(fill->rect().width, 50.0f);
    EXPECT_EQ(handle->anchorMin().x, 0.25f);
    EXPECT_NEAR(handle->position().x, Screen({-50, 0}).x, 1e-3f);
}

TEST_F(SliderTest, FollowsTheFingerFromTheFirstPixel) {
    Down({-50, 0});
    world.Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The touch at -50 gives 50 / 200 = 0.25, and two more pixels give 52 / 200 = 0.26, with no
    // minimum distance to cover first. The release adds no fourth report.
    MoveTo({-48, 0});
    world.Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.26f);
    MoveTo({300, 0});  // past the end: the value stays at the end
    world.Step();
    EXPECT_EQ(slider->value(), 1.0f);
    Up({300, 0});
    world.Step();
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SliderTest, IgnoresTouchesWhenNotInteractableOrDisabled) {
    slider->interactable = false;
    Tap({50, 0});
    // Switched back on so that the second tap tests the disabled component by itself. Either tap
    // would otherwise set 0.75.
    slider->interactable = true;
    slider->SetEnabled(false);
    Tap({50, 0});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(slider->value(), 0.0f);
}

}  // namespace
}  // namespace kivo
