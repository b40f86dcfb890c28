#include "game/light/color_button_light_behaviour.h"

#include "engine/core/game_object.h"
#include "game/light/color_conversion.h"
#include "game/light/light_control.h"

namespace kivo {
namespace {

// Every channel, alpha included, in float arithmetic and rounded halves to even as the bead
// colour conversion does: (200, 100, 40, 255) becomes (130, 65, 26, 166).
Color32 Dimmed(Color32 color) {
    const Color display = ToDisplayColor(color);
    constexpr float f = ColorButtonLightBehaviour::kDarkFactor;
    return ToBeadColor(Color{display.r * f, display.g * f, display.b * f, display.a * f});
}

}  // namespace

void ColorButtonLightBehaviour::Init(bool isColorFluorescent) {
    image = gameObject().GetComponent<Image>();
    if (!image) return;
    lightColor = ToBeadColor(image->color);
    darkColor = isColorFluorescent ? lightColor : Dimmed(lightColor);
    const LightControl* light = LightControl::Find();
    ToggleLight(light == nullptr || light->isLightOn);
}

void ColorButtonLightBehaviour::ToggleLight(bool isLightOn) {
    if (image) image->color = ToDisplayColor(isLightOn ? lightColor : darkColor);
}

}  // namespace kivo
