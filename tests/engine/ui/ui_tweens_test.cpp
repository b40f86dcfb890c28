/*
 * Checks that the UI tweens move their property to its end, report their steps and stop with their
 * component. Tweens advance as the world steps, so each test starts one, steps a set time and
 * reads the component again. One object carries the image, group and slider, and a second carries
 * the scroll rect.
 */
#include "engine/ui/ui_tweens.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_fixture.h"

namespace kivo {
namespace {

class UiTweens : public test::UiFixture {
protected:
    UiTweens() {
        image = &MakeImage("image", root(), {0, 0}, {100, 100});
        group = image->gameObject().AddComponent<CanvasGroup>();
        slider = image->gameObject().AddComponent<Slider>();
        scroll = MakeImage("view", root(), {0, 0}, {100, 100}).gameObject().AddComponent<ScrollRect>();
        // The content is larger than the view by 200 units each way, so a normalized position has
        // a range to move through.
        RectTransform& content = MakeRect("content", scroll->transform(), {0, 0}, {300, 300});
        scroll->content = &content;
        // With no limits on the movement, the scroll rect does not pull the content back while a
        // tween drives it.
        scroll->movementType = ScrollMovement::Unrestricted;
    }

    Image* image = nullptr;
    CanvasGroup* group = nullptr;
    Slider* slider = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(UiTweens, EachReachesItsEndAfterItsDuration) {
    // Each case pairs a tween with a reading of one value it changes, so one loop can serve them
    // all.
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<float()> read;
        float end;
    };
    RectTransform& rect = *image->rectTransform();
    const std::vector<Case> cases{
        {"tint", [&] { TweenColor(*image, Color{0, 0.5f, 1, 1}, 1); }, [&] { return image->color.g; }, 0.5f},
        {"tint alpha", [&] { TweenAlpha(*image, 0.25f, 1); }, [&] { return image->color.a; }, 0.25f},
        {"group alpha", [&] { TweenAlpha(*group, 0, 1); }, [&] { return group->alpha; }, 0.0f},
        {"slider", [&] { TweenSliderValue(*slider, 0.75f, 1); }, [&] { return slider->value(); }, 0.75f},
        {"scroll", [&] { TweenNormalizedPosition(*scroll, {1, 0.5f}, 1); },
         [&] { return scroll->horizontalNormalizedPosition(); }, 1.0f},
        {"anchored", [&] { TweenAnchoredPosition(rect, {40, -20}, 1); }, [&] { return rect.anchoredPosition().y; },
         -20.0f},
        {"size", [&] { TweenSizeDelta(rect, {10, 30}, 1); }, [&] { return rect.sizeDelta().y; }, 30.0f},
    };
    for (const Case& c : cases) {
        // Read just before the start, because the cases share their objects and an earlier one may
        // have changed the value.
        const float before = c.read();
        c.start();
        world.StepSeconds(0.5);
        const float halfway = c.read();
        EXPECT_GT(std::abs(halfway - before), 0.0f) << c.name;
        // Compares distances to the end, so it holds for rising and falling values and for any
        // easing that makes progress. The slider starts 0.75 away and must be nearer after half a
        // second.
        EXPECT_GT(std::abs(c.end - before), std::abs(c.end - halfway)) << c.name;
        // The two waits come to 1.1 seconds, a little over the one-second duration.
        world.StepSeconds(0.6);
        EXPECT_NEAR(c.read(), c.end, 1e-4f) << c.name;
    }
}

TEST_F(UiTweens, ASliderTweenNotifiesEveryStep) {
    int heard = 0;
    slider->onValueChanged.AddListener([&](float) { ++heard; });
    TweenSliderValue(*slider, 1, 0.5f);
    world.StepSeconds(1.0);
    // A repeated value is not reported, so the count shows that the value really changed in at
    // least 25 steps of the half second.
    EXPECT_GE(heard, 25);
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(UiTweens, TweensAreKnownByTheirComponentAndDieWithIt) {
    TweenAlpha(*image, 0, 1);
    EXPECT_TRUE(world.Service<TweenManager>().IsTweening(image));
    world.StepSeconds(0.25);
    // A quarter of the way in, the image goes while its tween is running. The pointer must not be
    // used after this, so the check below counts active tweens instead of asking about the image.
    DestroyImmediate(&image->gameObject());
    world.StepSeconds(1.0);
    EXPECT_EQ(world.Service<TweenManager>().activeCount(), 0u);
}

}  // namespace
}  // namespace kivo
