#include "engine/ui/button.h"

#include <gtest/gtest.h>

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
    button->SetEnabled(false);
    EXPECT_EQ(image->StateTint(), (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace kivo
