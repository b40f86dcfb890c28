#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/material.h"
#include "game/light/fluorescent_color_and_material.h"

namespace kivo {

// Material names that finished-piece files carry and the gallery finds its materials by; the
// gallery's lowQualityBeadFlourescentMaterial bears the name of fluorescentMaterialSimple, so
// that a piece made without shader support finds it.
inline constexpr const char* kBeadMaterialName = "Bead";
inline constexpr const char* kBeadDarkMaterialName = "Bead Dark";
inline constexpr const char* kFluorescentBeadSimpleMaterialName = "Fluorescent Bead Simple";
// Followed by the colour's name: "Fluorescent Bead Green", "Low Quality Bead Glow Green".
inline constexpr const char* kFluorescentBeadMaterialPrefix = "Fluorescent Bead ";
inline constexpr const char* kLowQualityGlowMaterialPrefix = "Low Quality Bead Glow ";

// The gallery's low-quality glow materials are named with this prefix instead.
inline constexpr const char* kGalleryLowQualityGlowMaterialPrefix = "Main Menu Low Quality Bead Glow ";

struct FluorescentBeadColour {
    const char* name;
    Color32 color;
    // The vertex colour of its glow quad where the fluorescent shader does not run.
    Color32 lowQualityGlow;
};

// In the order the palette offers them.
inline constexpr std::array<FluorescentBeadColour, 3> kFluorescentBeadColours{{
    {"Green", {120, 255, 80, 255}, {22, 68, 14, 255}},
    {"Red", {255, 70, 90, 255}, {83, 18, 12, 255}},
    {"Blue", {70, 160, 255, 255}, {7, 20, 86, 255}},
}};

// The glow quad colour that a low-quality glow material's name stands for: prefix + a
// fluorescent colour's name; none for any other name.
std::optional<Color32> LowQualityGlowColour(std::string_view materialName,
                                            std::string_view prefix = kLowQualityGlowMaterialPrefix);

// The looks of a bead: lit, in the dark, and in the dark as a fluorescent colour.
struct BeadMaterials {
    std::shared_ptr<Material> lightMaterial;
    // Lowers a bead to the dark's deep blue-violet.
    std::shared_ptr<Material> darkMaterial;
    // A fluorescent bead in the dark where the fluorescent shader does not run: its colour
    // unlit, with a glow quad behind it.
    std::shared_ptr<Material> fluorescentMaterialSimple;
    // Per fluorescent colour, in offering order: its fluorescent-shader material and its
    // low-quality glow material (whose name picks the glow quad's colour).
    std::vector<FluorescentColorAndMaterial> fluorescentColorsAndMaterials;
};

// New materials each call; every bead material shows the beads' vertex colours.
BeadMaterials CreateBeadMaterials();

}  // namespace kivo
