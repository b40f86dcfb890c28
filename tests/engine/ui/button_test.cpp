/*
 * Puts a button on a 100 by 60 image at the middle of the canvas and checks which touches count as
 * clicks and how the button's state changes the look of its image. The fixture wires a click
 * counter and runs one frame before each test. Effects of Down and Up are read after a world step,
 * while Tap needs none after it.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace kivo {
namespace {

class ButtonTest : public test::UiFixture {
protected:
    ButtonTest() {
        image = &MakeImage("button", root(), {0, 0}, {100, 60});
        button = image->gameObject().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        world.Step();
    }

    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnlyWhileInteractable) {
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    // The button's own flag is true again by now, so the group alone must hold the count at 1.
    auto* group = image->gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    button->SetEnabled(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ShowsPressedAndDisabledOnItsImage) {
    Down({0, 0});
    world.Step();
    EXPECT_EQ(image->StateTint(), button->colors.pressedColor);
    Up({0, 0});
    world.Step();
    EXPECT_EQ(image->StateTint(), button->colors.normalColor);
    image->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_EQ(image->StateTint(), button->colors.disabledColor);
    // The group still blocks here, yet a disabled button leaves its image white instead of giving
    // it the disabled colour.
    button->SetEnabled(false);
    EXPECT_EQ(image->StateTint(), (Color{1, 1, 1, 1}));
}

TEST_F(ButtonTest, AButtonWithPressedArtShowsItUntintedWhilePressed) {
    const auto face = std::make_shared<Sprite>();
    const auto pressedFace = std::make_shared<Sprite>();
    const auto panelOpen = std::make_shared<Sprite>();
    image->SetSprite(face);
    button->pressedSprite = pressedFace;
    Down({0, 0});
    world.Step();
    EXPECT_EQ(image->ShownSprite(), pressedFace);
    EXPECT_EQ(image->StateTint(), button->colors.normalColor);
    // A sprite set over the face wins, pressed or not.
    image->SetOverrideSprite(panelOpen);
    EXPECT_EQ(image->ShownSprite(), panelOpen);
    image->SetOverrideSprite(nullptr);
    Up({0, 0});
    world.Step();
    EXPECT_EQ(image->ShownSprite(), face);
}

}  // namespace
}  // namespace kivo
