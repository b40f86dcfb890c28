#pragma once

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "game/light/switch_material_on_light_toggle.h"

namespace kivo {

class LowQualityGlow;

// The light and dark looks of one builder bead. In the dark its shadow hides and a fluorescent
// bead glows: with the palette's fluorescent material where the device runs its shader, else
// with fluorescentMaterialSimple and the bead's LowQualityGlow quad (on this object or below).
class PearlLightBehaviour : public SwitchMaterialOnLightToggle {
public:
    // The dark-mode material of a fluorescent bead when the fluorescent shader does not run.
    std::shared_ptr<Material> fluorescentMaterialSimple;
    Ref<GameObject> quadShadow;
    Color32 color;

    // Stores the bead's colour and takes the light's current look at once.
    void SetColor(Color32 color32);
    // The palette knows the colour as fluorescent (all four channels equal).
    bool IsFluorescent() const;
    // The dark-mode material; isHighQualityFluorescence tells whether it is the fluorescent shader's.
    std::shared_ptr<Material> GetDarkMaterial(bool& isHighQualityFluorescence) const;

    void ToggleLight(bool isLightOn) override;

protected:
    // A bead takes the light's look when it is coloured, not when it is created.
    void Start() override {}

private:
    LowQualityGlow* Glow() const;
};

}  // namespace kivo
