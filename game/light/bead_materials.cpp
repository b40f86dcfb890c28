/*
 * Builds the bead materials and reads a glow colour back out of a material's name. Both use
 * kFluorescentBeadColours and the same prefix, so the glow material names made by
 * CreateBeadMaterials are the ones LowQualityGlowColour recognises by default.
 */
#include "game/light/bead_materials.h"

#include <string>

namespace kivo {
namespace {

constexpr Color kDarkTint{0.24f, 0.2f, 0.42f, 1.0f};

}  // namespace

std::optional<Color32> LowQualityGlowColour(std::string_view materialName, std::string_view prefix) {
    if (!materialName.starts_with(prefix)) return std::nullopt;
    // The rest must equal a colour's name exactly, case included: "Low Quality Bead Glow Red"
    // leaves "Red" and gives {83, 18, 12, 255}, while "red" gives none.
    materialName.remove_prefix(prefix.size());
    for (const FluorescentBeadColour& colour : kFluorescentBeadColours) {
        if (materialName == colour.name) return colour.lowQualityGlow;
    }
    return std::nullopt;
}

BeadMaterials CreateBeadMaterials() {
    BeadMaterials materials;
    materials.lightMaterial = std::make_shared<Material>(kBeadMaterialName, ShaderKind::Lit);
    materials.darkMaterial = std::make_shared<Material>(kBeadDarkMaterialName, ShaderKind::Lit);
    materials.darkMaterial->SetColor(kDarkTint);
    materials.fluorescentMaterialSimple =
        std::make_shared<Material>(kFluorescentBeadSimpleMaterialName, ShaderKind::Unlit);
    for (const FluorescentBeadColour& colour : kFluorescentBeadColours) {
        materials.fluorescentColorsAndMaterials.push_back({
            colour.color,
            std::make_shared<Material>(kFluorescentBeadMaterialPrefix + std::string(colour.name),
                                       ShaderKind::Fluorescent),
            std::make_shared<Material>(kLowQualityGlowMaterialPrefix + std::string(colour.name),
                                       ShaderKind::Additive),
        });
    }
    return materials;
}

}  // namespace kivo
