#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "game/frame/singleton.h"
#include "game/light/fluorescent_color_and_material.h"
#include "game/light/fluorescent_palette.h"

namespace kivo {

struct Color32Hash {
    std::size_t operator()(Color32 color) const noexcept {
        return (std::size_t{color.r} << 24) | (std::size_t{color.g} << 16) | (std::size_t{color.b} << 8) | color.a;
    }
};
// Bead colour → the gray level that stands for it in grayscale mode.
using GrayscaleDict = std::unordered_map<Color32, Color32, Color32Hash>;

// The builder's palette: which bead colours are offered and in which order, one button per
// colour, and the answers about colours: fluorescent or not, their materials, their place in
// the palette, their gray level. A pattern's own colours come first; fluorescent colours come
// first of all, with the light switch, when the pattern uses one or the player has earned them.
class ManageColours : public Singleton<ManageColours>, public FluorescentPalette {
public:
    // A palette button: MaterialButton and Button on the root; the children "Image" (with a
    // ColorButtonLightBehaviour), "Glow" and "Selection".
    Template colorBtnPrefab;
    // Shown while fluorescent colours are offered.
    Ref<GameObject> fluorescentButtonBackground;
    Ref<GameObject> fluorescentBG;
    // Lays its children out as the palette, in child order.
    Ref<Transform> layoutParent;
    // Set by the scene: every bead colour in standard order, each fluorescent one once. After
    // arranging: the offered colours in palette order.
    std::vector<Color32> availableColors;
    // Gray levels, handed out by palette position.
    std::vector<Color32> availableGrayscale;
    // In the order they are offered.
    std::vector<FluorescentColorAndMaterial> fluorescentColorsAndMaterials;
    // The palette buttons, in palette order.
    std::vector<Ref<GameObject>> btnList;
    // Empty for a free pegboard.
    GrayscaleDict grayscaleDict;

    // For a free pegboard.
    void ArrangeColours();
    // For a pattern, with its used-colours section: "RGBA(r, g, b, a);" per colour.
    void SetUsedColors(std::string_view usedColors);
    // Creates the buttons "Colour0", "Colour1", … under layoutParent, once arranged.
    void Init();

    std::int32_t GetButtonNumber() const { return static_cast<std::int32_t>(btnList.size()); }
    // The "Selection" child of every button, in palette order.
    std::vector<Ref<GameObject>> GetPearlColorBtnSelection() const;
    const std::vector<Color32>& GetAvailableColors() const { return availableColors; }
    const GrayscaleDict& GetAvailableGrayscale() const { return grayscaleDict; }

    bool IsColorFluorescent(Color32 color) const override;
    std::shared_ptr<Material> GetFluorescentMaterialForColor(Color32 color) const override;
    std::shared_ptr<Material> GetLowQualityGlowMaterialForColour(Color32 color) const override;
    // Index of the first palette colour with the same red, green and blue (alpha aside), or −1.
    std::int32_t GetIndexOfColour(Color32 color) const;

protected:
    // Checks the scene's palette data and logs what breaks its conditions.
    void Awake() override;

private:
    const FluorescentColorAndMaterial* FluorescentEntry(Color32 color) const;
    void OfferFluorescentFirst(const std::vector<Color32>& palette);
    void WithholdFluorescent(const std::vector<Color32>& palette);
    void ShowFluorescentDecorations(bool shown);
    void BuildGrayscaleDict();
};

}  // namespace kivo
