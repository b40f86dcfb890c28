#include "game/light/combined_pearls_light_behaviour.h"

#include "engine/render/renderer.h"
#include "game/light/light_control.h"

namespace kivo {

void CombinedPearlsLightBehaviour::Start() {
    if (const LightControl* light = LightControl::Find()) ToggleLight(light->isLightOn);
}

void CombinedPearlsLightBehaviour::ToggleLight(bool isLightOn) {
    if (fluorescentChildObject) {
        if (lightSubObject) lightSubObject->SetActive(isLightOn);
        fluorescentChildObject->SetActive(!isLightOn);
        return;
    }
    // Inactive holders too: one that is shown later already has the right look.
    for (Renderer* renderer : gameObject().GetComponentsInChildren<Renderer>(true)) {
        renderer->SetSharedMaterial(isLightOn ? lightMaterialFallback : darkMaterialFallback);
    }
}

}  // namespace kivo
