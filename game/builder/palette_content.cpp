/*
 * Builds the palette's data and the button that shows one colour. The colour and gray lists are
 * made fresh from constants on each call, and SetPaletteContent hands both to the palette along
 * with the bead materials' fluorescent entries. The button template stands apart from that data:
 * it holds its sprites and builds one object tree per call, leaving the button's colour index at
 * its default of 0.
 */
#include "game/builder/palette_content.h"

#include <cmath>
#include <utility>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include "game/builder/manage_colours.h"
#include "game/builder/material_button.h"
#include "game/light/color_button_light_behaviour.h"

namespace kivo {
namespace {

constexpr float kLightestGray = 240.0f;
constexpr float kDarkestGray = 20.0f;
constexpr float kButtonSize = 80.0f;
constexpr float kColourSize = 68.0f;
constexpr float kSelectionSize = 28.0f;

// The part takes no touches itself, so a touch on it falls through to the root's image.
Image* AddPart(Scene& scene, const char* name, Transform& parent, std::shared_ptr<Sprite> sprite, float size) {
    auto* image = scene.CreateGameObject(name, std::make_unique<RectTransform>(), &parent)->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->rectTransform()->SetSizeDelta(Vec2(size));
    image->raycastTarget = false;
    return image;
}

}  // namespace

std::vector<Color32> PaletteColours() {
    std::vector<Color32> colours;
    for (const PaletteColour& colour : kStandardBeadColours) colours.push_back(colour.color);
    for (const FluorescentBeadColour& colour : kFluorescentBeadColours) colours.push_back(colour.color);
    return colours;
}

std::vector<Color32> PaletteGrayLevels() {
    std::vector<Color32> levels;
    // Dividing by one less than the count puts both ends in the list: 220 / 39 is about 5.64, so
    // the levels run 240, 234, 229 and so on down to 20.
    constexpr float step = (kLightestGray - kDarkestGray) / (kPaletteGrayLevels - 1);
    for (int i = 0; i < kPaletteGrayLevels; ++i) {
        const auto v = static_cast<std::uint8_t>(std::lround(kLightestGray - step * static_cast<float>(i)));
        levels.push_back({v, v, v, 255});
    }
    return levels;
}

void SetPaletteContent(ManageColours& palette, const BeadMaterials& materials) {
    palette.availableColors = PaletteColours();
    palette.availableGrayscale = PaletteGrayLevels();
    palette.fluorescentColorsAndMaterials = materials.fluorescentColorsAndMaterials;
}

Template ColourButtonTemplate(std::shared_ptr<Sprite> faceSprite, std::shared_ptr<Sprite> backSprite,
                              std::shared_ptr<Sprite> selectionSprite) {
    // Captures by copy, so the template keeps the sprites alive after this call returns.
    return [=](Scene& scene) {
        GameObject* root = scene.CreateGameObject("Colour", std::make_unique<RectTransform>());
        AsRectTransform(&root->transform())->SetSizeDelta(Vec2(kButtonSize));
        root->AddComponent<Image>()->SetSprite(backSprite);
        root->AddComponent<MaterialButton>();
        root->AddComponent<Button>();
        AddPart(scene, "Glow", root->transform(), faceSprite, kButtonSize);
        // Smaller than the glow behind it, 68 against 80 units, which leaves room for the glow to
        // show around it.
        AddPart(scene, "Image", root->transform(), faceSprite, kColourSize)
            ->gameObject()
            .AddComponent<ColorButtonLightBehaviour>();
        AddPart(scene, "Selection", root->transform(), selectionSprite, kSelectionSize)->gameObject().SetActive(false);
        return root;
    };
}

}  // namespace kivo
