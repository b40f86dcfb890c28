/*
 * Sets the object's shared material by light state, at start if a switch exists and again on each
 * ToggleLight call; without a renderer nothing changes.
 */
#include "game/light/switch_material_on_light_toggle.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/light/light_control.h"

namespace kivo {

void SwitchMaterialOnLightToggle::Start() {
    if (const LightControl* light = LightControl::Find()) ToggleLight(light->isLightOn);
}

void SwitchMaterialOnLightToggle::ToggleLight(bool isLightOn) {
    if (Renderer* renderer = gameObject().GetComponent<Renderer>()) {
        renderer->SetSharedMaterial(isLightOn ? lightMaterial : darkMaterial);
    }
}

}  // namespace kivo
