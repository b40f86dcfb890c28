#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "game/light/bead_materials.h"

namespace kivo {

class ManageColours;

struct PaletteColour {
    const char* name;
    Color32 color;
};

// The standard bead colours in palette order; the fluorescent ones follow them.
inline constexpr std::array<PaletteColour, 31> kStandardBeadColours{{
    {"white", {250, 250, 247, 255}},       {"cream", {245, 232, 196, 255}},
    {"pastel yellow", {250, 236, 140, 255}}, {"yellow", {255, 214, 10, 255}},
    {"orange", {255, 140, 26, 255}},       {"pastel orange", {255, 189, 128, 255}},
    {"red", {222, 34, 38, 255}},           {"dark red", {150, 24, 34, 255}},
    {"pink", {245, 130, 170, 255}},        {"pastel pink", {250, 196, 214, 255}},
    {"magenta", {214, 44, 150, 255}},      {"lilac", {190, 160, 220, 255}},
    {"purple", {120, 60, 170, 255}},       {"dark blue", {30, 50, 140, 255}},
    {"blue", {30, 110, 220, 255}},         {"light blue", {120, 190, 240, 255}},
    {"turquoise", {30, 190, 190, 255}},    {"dark green", {20, 110, 60, 255}},
    {"green", {50, 170, 70, 255}},         {"light green", {150, 215, 100, 255}},
    {"olive", {130, 140, 50, 255}},        {"beige", {225, 195, 150, 255}},
    {"skin light", {245, 205, 175, 255}},  {"skin medium", {205, 150, 110, 255}},
    {"skin dark", {130, 85, 60, 255}},     {"light brown", {170, 110, 60, 255}},
    {"brown", {110, 65, 35, 255}},         {"light grey", {200, 200, 200, 255}},
    {"grey", {140, 140, 145, 255}},        {"dark grey", {80, 80, 85, 255}},
    {"black", {25, 25, 28, 255}},
}};

inline constexpr int kPaletteGrayLevels = 40;

// Every bead colour: the standard ones, then the fluorescent ones (ManageColours.availableColors).
std::vector<Color32> PaletteColours();
// Gray levels from light to dark, more than the palette has colours.
std::vector<Color32> PaletteGrayLevels();
// The palette's data as the builder scene sets it: colours, gray levels, and the fluorescent
// colours with the given bead materials' dark and glow materials.
void SetPaletteContent(ManageColours& palette, const BeadMaterials& materials);

// A palette button, 80 canvas units across: the root takes the touches (its image, backSprite,
// is the one raycast target, so a touch finds the root's MaterialButton and Button); then the
// children "Glow" (faceSprite, behind), "Image" (faceSprite, the colour, with its
// ColorButtonLightBehaviour) and "Selection" (selectionSprite, hidden until selected).
Template ColourButtonTemplate(std::shared_ptr<Sprite> faceSprite, std::shared_ptr<Sprite> backSprite,
                              std::shared_ptr<Sprite> selectionSprite);

}  // namespace kivo
