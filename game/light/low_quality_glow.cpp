/*
 * Tints the quad behind a bead and shows it, or hides it. When the material's name yields no glow
 * colour, the quad keeps its last tint and is shown all the same.
 */
#include "game/light/low_quality_glow.h"

#include <optional>

#include "engine/render/mesh_filter.h"
#include "game/light/bead_materials.h"

namespace kivo {

void LowQualityGlow::EnableAndSetMaterial(const std::shared_ptr<Material>& material, Color32 /*color*/) {
    if (!lowQualityGlow) return;
    MeshFilter* filter = lowQualityGlow->GetComponentInChildren<MeshFilter>(true);
    if (filter != nullptr && material != nullptr) {
        if (const std::optional<Color32> glow = LowQualityGlowColour(material->name)) filter->mesh()->SetColor(*glow);
    }
    lowQualityGlow->SetActive(true);
}

void LowQualityGlow::Disable() {
    if (lowQualityGlow) lowQualityGlow->SetActive(false);
}

}  // namespace kivo
