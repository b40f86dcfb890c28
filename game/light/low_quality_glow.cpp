#include "game/light/low_quality_glow.h"

#include <string_view>

#include "engine/render/mesh_filter.h"

namespace kivo {
namespace {

struct GlowColour {
    std::string_view materialName;
    Color32 color;
};

constexpr GlowColour kGlowColours[] = {
    {"Low Quality Bead Glow Green", {22, 68, 14, 255}},
    {"Low Quality Bead Glow Red", {83, 18, 12, 255}},
    {"Low Quality Bead Glow Blue", {7, 20, 86, 255}},
};

}  // namespace

void LowQualityGlow::EnableAndSetMaterial(const std::shared_ptr<Material>& material, Color32 /*color*/) {
    if (!lowQualityGlow) return;
    MeshFilter* filter = lowQualityGlow->GetComponentInChildren<MeshFilter>(true);
    if (filter != nullptr && material != nullptr) {
        for (const GlowColour& glow : kGlowColours) {
            if (material->name == glow.materialName) filter->mesh()->SetColor(glow.color);
        }
    }
    lowQualityGlow->SetActive(true);
}

void LowQualityGlow::Disable() {
    if (lowQualityGlow) lowQualityGlow->SetActive(false);
}

}  // namespace kivo
