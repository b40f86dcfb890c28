/*
 * Works out a bead's look from its stored colour and the light state. SetColor stores the colour
 * and then runs ToggleLight with the switch's current state; the dark branch reads that colour
 * through GetDarkMaterial and IsFluorescent, so writing to color directly shows nothing until the
 * next toggle.
 */
#include "game/light/pearl_light_behaviour.h"

#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/light/fluorescent_palette.h"
#include "game/light/light_control.h"
#include "game/light/low_quality_glow.h"

namespace kivo {

void PearlLightBehaviour::SetColor(Color32 color32) {
    color = color32;
    const LightControl* light = LightControl::Find();
    // A scene without a switch counts as lit, so its beads get lightMaterial.
    ToggleLight(light == nullptr || light->isLightOn);
}

bool PearlLightBehaviour::IsFluorescent() const {
    const FluorescentPalette* palette = FluorescentPalette::Lookup();
    return palette != nullptr && palette->IsColorFluorescent(color);
}

std::shared_ptr<Material> PearlLightBehaviour::GetDarkMaterial(bool& isHighQualityFluorescence) const {
    const FluorescentPalette* palette = FluorescentPalette::Lookup();
    std::shared_ptr<Material> fluorescent =
        palette != nullptr ? palette->GetFluorescentMaterialForColor(color) : nullptr;
    // Three outcomes follow: a colour without a fluorescent material gives darkMaterial, one whose
    // shader runs gives the palette's material, and one whose shader does not run gives
    // fluorescentMaterialSimple.
    isHighQualityFluorescence = fluorescent != nullptr && IsShaderSupported(*fluorescent);
    if (fluorescent == nullptr) return darkMaterial;
    return isHighQualityFluorescence ? fluorescent : fluorescentMaterialSimple;
}

void PearlLightBehaviour::ToggleLight(bool isLightOn) {
    Renderer* renderer = gameObject().GetComponent<Renderer>();
    LowQualityGlow* glow = Glow();
    if (isLightOn) {
        if (quadShadow) quadShadow->SetActive(true);
        if (renderer != nullptr) renderer->SetSharedMaterial(lightMaterial);
        if (glow != nullptr) glow->Disable();
        return;
    }
    if (quadShadow) quadShadow->SetActive(false);
    bool isHighQualityFluorescence = false;
    std::shared_ptr<Material> dark = GetDarkMaterial(isHighQualityFluorescence);
    if (renderer != nullptr) renderer->SetSharedMaterial(std::move(dark));
    if (glow == nullptr) return;
    if (IsFluorescent() && !isHighQualityFluorescence) {
        // IsFluorescent is true only when a palette was found, so Lookup is used here without
        // another null test.
        glow->EnableAndSetMaterial(FluorescentPalette::Lookup()->GetLowQualityGlowMaterialForColour(color), color);
    } else {
        glow->Disable();
    }
}

LowQualityGlow* PearlLightBehaviour::Glow() const { return gameObject().GetComponentInChildren<LowQualityGlow>(true); }

}  // namespace kivo
