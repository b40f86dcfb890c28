/*
 * Puts a coloured Image with a ColorButtonLightBehaviour below the UI root and reads the shown
 * colour back as bytes after each switch of the light. Init(false) gives a button that dims in the
 * dark, Init(true) one that keeps its colour. BuildScene must come first, as AddButton hangs the
 * object below uiRoot_.
 */
#include "game/light/color_button_light_behaviour.h"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "game/light/color_conversion.h"
#include "tests/game/light/light_fixture.h"

namespace kivo {
namespace {

// For example, 10 times 0.65 is 6.5 and becomes 6, while 70 times 0.65 is 45.5 and becomes 46.
struct DarkCase {
    Color32 light;
    Color32 dark;
};

// Each channel, alpha included, times 0.65 in float and rounded halves to even: 10, 70 and 90
// are exact ties; 30, 50 and 110 fall just below one half.
const DarkCase kDarkCases[] = {
    {{200, 100, 40, 255}, {130, 65, 26, 166}},
    {{10, 70, 90, 30}, {6, 46, 58, 19}},
    {{50, 110, 255, 0}, {32, 71, 166, 0}},
};

class ColorButtonLightBehaviourTest : public test::LightFixture {
protected:
    ColorButtonLightBehaviour* AddButton(Color32 color) {
        Scene& scene = *world_.scenes().activeScene();
        GameObject* object = scene.CreateGameObject("Image", std::make_unique<RectTransform>(), uiRoot_);
        // The colour is in place before Init is called, because the button's light colour comes
        // from the image.
        object->AddComponent<Image>()->color = ToDisplayColor(color);
        return object->AddComponent<ColorButtonLightBehaviour>();
    }

    static Color32 Shown(const ColorButtonLightBehaviour& button) { return ToBeadColor(button.image->color); }
};

TEST_F(ColorButtonLightBehaviourTest, ANormalColourIsDimmedInTheDarkAndComesBackExactly) {
    BuildScene();
    // Each pass switches twice, so the next button is again made in the light.
    for (const DarkCase& colour : kDarkCases) {
        ColorButtonLightBehaviour* button = AddButton(colour.light);
        button->Init(false);
        EXPECT_EQ(button->darkColor, colour.dark);
        EXPECT_EQ(Shown(*button), colour.light);
        Toggle();
        EXPECT_EQ(Shown(*button), colour.dark);
        Toggle();
        EXPECT_EQ(Shown(*button), colour.light);
    }
}

TEST_F(ColorButtonLightBehaviourTest, AFluorescentColourKeepsItsColourInTheDark) {
    BuildScene();
    ColorButtonLightBehaviour* button = AddButton({120, 255, 80, 255});
    button->Init(true);
    Toggle();
    EXPECT_EQ(Shown(*button), (Color32{120, 255, 80, 255}));
}

TEST_F(ColorButtonLightBehaviourTest, AButtonMadeInTheDarkIsShownDimmedAtOnce) {
    BuildScene();
    Toggle();
    ColorButtonLightBehaviour* button = AddButton({200, 100, 40, 255});
    button->Init(false);
    // The image already shows the dimmed colour here, so lightColor must have been kept from
    // before the dimming.
    EXPECT_EQ(button->lightColor, (Color32{200, 100, 40, 255}));
    EXPECT_EQ(Shown(*button), (Color32{130, 65, 26, 166}));
}

}  // namespace
}  // namespace kivo
