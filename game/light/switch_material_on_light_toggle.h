#pragma once

#include <memory>

#include "engine/render/material.h"
#include "game/light/light_behaviour.h"

namespace kivo {

// Gives the renderer on its object one material in the light and another in the dark.
class SwitchMaterialOnLightToggle : public LightBehaviour {
public:
    std::shared_ptr<Material> lightMaterial;
    std::shared_ptr<Material> darkMaterial;

    void ToggleLight(bool isLightOn) override;

protected:
    // Takes the look of the scene's light switch, if there is one.
    void Start() override;
};

}  // namespace kivo
