#pragma once

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "game/light/light_behaviour.h"

namespace kivo {

// A palette button's colour image: dimmed in the dark, except a fluorescent colour's, which
// keeps its colour as its beads do.
class ColorButtonLightBehaviour : public LightBehaviour {
public:
    static constexpr float kDarkFactor = 0.65f;

    Color32 lightColor;
    Color32 darkColor;
    Ref<Image> image;

    // Takes the image on this object and its colour as the light look, then the light's state.
    void Init(bool isColorFluorescent);

    void ToggleLight(bool isLightOn) override;
};

}  // namespace kivo
