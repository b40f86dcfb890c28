#pragma once

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "game/light/light_behaviour.h"

namespace kivo {

// A finished piece in the gallery. With fluorescent data it shows its lit mesh holder in the
// light and its dark container in the dark; without, every renderer of the piece switches
// between the two fallback materials.
class CombinedPearlsLightBehaviour : public LightBehaviour {
public:
    std::shared_ptr<Material> lightMaterialFallback;
    std::shared_ptr<Material> darkMaterialFallback;
    Ref<GameObject> lightSubObject;
    Ref<GameObject> fluorescentChildObject;

    void ToggleLight(bool isLightOn) override;

protected:
    // Takes the look of the scene's light switch, if there is one; at Start, so that the piece
    // builder has set the two objects.
    void Start() override;
};

}  // namespace kivo
