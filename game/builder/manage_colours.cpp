/*
 * Turns the scene's colour list into the palette a player sees, and answers questions about its
 * colours. Awake checks the data without changing it; then ArrangeColours or SetUsedColors
 * rewrites availableColors, and Init makes buttons from the result, so arranging has to come
 * before Init. A colour's position in availableColors links the parts: it is the button's colour
 * id, the index a click sends to the beads, the place that picks a gray level and the answer of
 * GetIndexOfColour. Rearranging after the buttons exist would leave their indices pointing at
 * other colours.
 */
#include "game/builder/manage_colours.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/builder/color_string.h"
#include "game/builder/material_button.h"
#include "game/builder/navigation_control.h"
#include "game/builder/pearl_interaction.h"
#include "game/frame/public_static_vars.h"
#include "game/light/color_button_light_behaviour.h"
#include "game/light/color_conversion.h"
#include "game/light/light_control.h"
#include "game/progress/game_state_manager.h"

namespace kivo {
namespace {

// A plain character pointer, so whatever is joined to it first must be a std::string; two
// character pointers cannot be added. Hence the std::string(...) around the literals that follow
// it.
constexpr const char* kDataError = "Palette data: ";

bool Contains(const std::vector<Color32>& colors, Color32 color) {
    return std::find(colors.begin(), colors.end(), color) != colors.end();
}

std::size_t CountOf(const std::vector<Color32>& colors, Color32 color) {
    return static_cast<std::size_t>(std::count(colors.begin(), colors.end(), color));
}

// A colour offered twice would be two identical buttons and a repeated gray-level key.
std::vector<Color32> KeepFirstOfEach(const std::vector<Color32>& colors) {
    // Order is kept, so the first occurrence fixes a colour's place: {A, B, A, C} becomes {A, B,
    // C}.
    std::vector<Color32> unique;
    for (const Color32 color : colors) {
        if (!Contains(unique, color)) unique.push_back(color);
    }
    return unique;
}

// Finds a child of a palette button by name. A missing child is logged and returned as null, and
// Init then skips that part of the button while the rest still works.
Transform* TemplateChild(GameObject& button, const char* name) {
    Transform* child = button.transform().Find(name);
    if (child == nullptr) Log::Error(std::string("The palette button has no child \"") + name + "\".");
    return child;
}

}  // namespace

void ManageColours::Awake() {
    std::vector<Color32> fluorescent;
    for (const FluorescentColorAndMaterial& entry : fluorescentColorsAndMaterials) {
        const std::string name = FormatColorString(entry.color32);
        if (Contains(fluorescent, entry.color32)) {
            Log::Error(kDataError + std::string("the fluorescent colour ") + name +
                       " is listed twice; it is offered once.");
            // Skips the checks below for a repeated entry, as they already ran for the first one.
            continue;
        }
        fluorescent.push_back(entry.color32);
        const std::size_t count = CountOf(availableColors, entry.color32);
        // Both 0 and 2 or more are reported. Neither breaks the palette: OfferFluorescentFirst
        // takes fluorescent colours from their own list and drops them from the other one.
        if (count != 1) {
            Log::Error(kDataError + std::string("the fluorescent colour ") + name + " occurs " + std::to_string(count) +
                       " times among the palette's colours instead of once; it is offered once, with the others.");
        }
        if (entry.material == nullptr || entry.lowQualityMaterial == nullptr) {
            Log::Error(kDataError + std::string("the fluorescent colour ") + name +
                       " lacks its dark material or its low-quality glow material.");
        }
    }
    // Remembers what was logged, so {A, B, A, A} gives one message for A, with the count 3, rather
    // than three.
    std::vector<Color32> reported;
    for (const Color32 color : availableColors) {
        const std::size_t count = CountOf(availableColors, color);
        if (count > 1 && !Contains(reported, color)) {
            reported.push_back(color);
            Log::Error(kDataError + std::string("the colour ") + FormatColorString(color) + " occurs " +
                       std::to_string(count) + " times; it is offered once.");
        }
    }
    // Counts distinct colours, since duplicates get no button and need no gray level: {A, B, A}
    // needs 2.
    const std::size_t colours = KeepFirstOfEach(availableColors).size();
    if (availableGrayscale.size() < colours) {
        Log::Error(kDataError + std::to_string(availableGrayscale.size()) + " gray levels for " +
                   std::to_string(colours) + " colours; the last gray level stands for the colours beyond.");
    }
}

void ManageColours::ArrangeColours() {
    if (GameStateManager::HaveCompletedPatternsOnFluorescentIsland()) {
        OfferFluorescentFirst(availableColors);
    } else {
        WithholdFluorescent(availableColors);
    }
}

// Builds the palette as the pattern's colours in their order, then the scene's remaining ones.
// With the pattern {A, B, A} and the scene list {C, B, D} that is {A, B, C, D}. If B is
// fluorescent and the fluorescent list is {F, B}, the final order is {F, B, A, C, D}: one
// fluorescent colour in the pattern brings in the whole fluorescent list.
void ManageColours::SetUsedColors(std::string_view usedColors) {
    const Result<std::vector<Color32>> read = ParseUsedColors(usedColors);
    if (!read.Ok()) Log::Error("The pattern's colours cannot be read; the palette offers its own. " + read.error);
    const std::vector<Color32>& used = read.value;
    bool usesFluorescent = false;
    std::vector<Color32> palette;
    for (const Color32 color : used) {
        usesFluorescent = usesFluorescent || IsColorFluorescent(color);
        if (Contains(palette, color)) {
            Log::Warning("The pattern names " + FormatColorString(color) + " more than once; it is offered once.");
        } else {
            palette.push_back(color);
        }
    }
    for (const Color32 color : availableColors) {
        if (!Contains(palette, color)) palette.push_back(color);
    }

    const bool grayscaleFromIsland =
        PublicStaticVars::grayScalePatternFromIsland != nullptr && PublicStaticVars::doGrayScalePattern;
    if (usesFluorescent || (grayscaleFromIsland && GameStateManager::HaveCompletedPatternsOnFluorescentIsland())) {
        OfferFluorescentFirst(palette);
        // So that the pattern's fluorescent beads glow from the start.
        if (usesFluorescent) {
            LightControl* light = LightControl::Instance();
            if (light != nullptr && light->isLightOn) light->ToggleLight(true);
        }
    } else {
        // The pattern uses no fluorescent colour on this path, so only colours added from the
        // scene's list can drop out.
        WithholdFluorescent(palette);
    }
    // Has to follow the arranging, because gray levels are matched to the final positions in
    // availableColors.
    BuildGrayscaleDict();
}

// The fluorescent colours first, in their order, then the others; the palette need not hold
// the fluorescent colours for this, so data that misses one still gives each colour one button.
void ManageColours::OfferFluorescentFirst(const std::vector<Color32>& palette) {
    // Collected in a separate vector because ArrangeColours passes availableColors itself as the
    // palette; writing to it during the loop would change the list being read.
    std::vector<Color32> offered;
    for (const FluorescentColorAndMaterial& entry : fluorescentColorsAndMaterials) offered.push_back(entry.color32);
    for (const Color32 color : palette) {
        if (!IsColorFluorescent(color)) offered.push_back(color);
    }
    availableColors = KeepFirstOfEach(offered);
    if (NavigationControl* navigation = NavigationControl::Instance()) navigation->SetLightButtonUnlocked(true);
    ShowFluorescentDecorations(true);
}

void ManageColours::WithholdFluorescent(const std::vector<Color32>& palette) {
    std::vector<Color32> offered;
    for (const Color32 color : palette) {
        if (!IsColorFluorescent(color)) offered.push_back(color);
    }
    availableColors = KeepFirstOfEach(offered);
    if (NavigationControl* navigation = NavigationControl::Instance()) navigation->SetLightButtonUnlocked(false);
    ShowFluorescentDecorations(false);
}

void ManageColours::ShowFluorescentDecorations(bool shown) {
    if (fluorescentButtonBackground) fluorescentButtonBackground->SetActive(shown);
    if (fluorescentBG) fluorescentBG->SetActive(shown);
}

// Gray levels go by palette position, so the pattern's first colour gets the first level not
// taken by a fluorescent colour.
void ManageColours::BuildGrayscaleDict() {
    grayscaleDict.clear();
    // Without gray levels the dictionary stays empty, and size() - 1 below cannot wrap around from
    // zero.
    if (availableGrayscale.empty()) return;
    if (availableGrayscale.size() < availableColors.size()) {
        Log::Error(kDataError + std::to_string(availableGrayscale.size()) + " gray levels for the pattern's " +
                   std::to_string(availableColors.size()) +
                   " colours; the last gray level stands for the colours beyond.");
    }
    for (std::size_t i = 0; i < availableColors.size(); ++i) {
        // The index stops at the last level: with 3 levels and 5 colours the positions use levels
        // 0, 1, 2, 2, 2.
        grayscaleDict.emplace(availableColors[i], availableGrayscale[std::min(i, availableGrayscale.size() - 1)]);
    }
}

// Appends to btnList without clearing it, so a second call would add a second set of buttons.
void ManageColours::Init() {
    if (!colorBtnPrefab) {
        Log::Error(kDataError + std::string("there is no palette button template; the palette stays empty."));
        return;
    }
    for (std::size_t i = 0; i < availableColors.size(); ++i) {
        const Color32 color = availableColors[i];
        const bool fluorescent = IsColorFluorescent(color);
        const auto index = static_cast<std::int32_t>(i);
        // Made under the layout at the world origin, unturned: its world pose is kept as it is parented.
        GameObject* button = Instantiate(colorBtnPrefab, Vec3(0.0f), kIdentityRotation, layoutParent.Get());
        // Ends the whole build, leaving btnList shorter than availableColors.
        if (button == nullptr) return;
        button->SetName("Colour" + std::to_string(i));
        button->transform().SetLocalScale(Vec3(1.0f));
        if (auto* materialButton = button->GetComponent<MaterialButton>()) materialButton->colorId = index;

        if (Transform* image = TemplateChild(*button, "Image")) {
            if (auto* picture = image->gameObject().GetComponent<Image>()) picture->color = ToDisplayColor(color);
            if (auto* light = image->gameObject().GetComponent<ColorButtonLightBehaviour>()) light->Init(fluorescent);
        }
        if (Transform* glow = TemplateChild(*button, "Glow")) {
            if (!fluorescent) {
                glow->gameObject().SetActive(false);
            } else if (auto* picture = glow->gameObject().GetComponent<Image>()) {
                picture->color = ToDisplayColor(color);
            }
        }
        if (auto* clickable = button->GetComponent<Button>()) {
            // The index is captured by value, as the loop variable is gone by the time of a click.
            // PearlInteraction is looked up at each click, so a click without one does nothing.
            clickable->onClick.AddListener([index] {
                if (PearlInteraction* beads = PearlInteraction::Instance()) beads->SetColor(index);
            });
        }
        btnList.emplace_back(button);
    }
}

std::vector<Ref<GameObject>> ManageColours::GetPearlColorBtnSelection() const {
    std::vector<Ref<GameObject>> selections;
    selections.reserve(btnList.size());
    for (const Ref<GameObject>& button : btnList) {
        Transform* selection = button ? button->transform().Find("Selection") : nullptr;
        // A lost button or missing child still adds a null entry, so positions keep matching
        // btnList.
        selections.emplace_back(selection != nullptr ? &selection->gameObject() : nullptr);
    }
    return selections;
}

// The first matching entry wins. The pointer leads into fluorescentColorsAndMaterials and is valid
// only until that vector changes.
const FluorescentColorAndMaterial* ManageColours::FluorescentEntry(Color32 color) const {
    for (const FluorescentColorAndMaterial& entry : fluorescentColorsAndMaterials) {
        if (entry.color32 == color) return &entry;
    }
    return nullptr;
}

bool ManageColours::IsColorFluorescent(Color32 color) const { return FluorescentEntry(color) != nullptr; }

// Null means either that the colour is not fluorescent or that its entry has no material set,
// which Awake logs.
std::shared_ptr<Material> ManageColours::GetFluorescentMaterialForColor(Color32 color) const {
    const FluorescentColorAndMaterial* entry = FluorescentEntry(color);
    return entry != nullptr ? entry->material : nullptr;
}

std::shared_ptr<Material> ManageColours::GetLowQualityGlowMaterialForColour(Color32 color) const {
    const FluorescentColorAndMaterial* entry = FluorescentEntry(color);
    return entry != nullptr ? entry->lowQualityMaterial : nullptr;
}

std::int32_t ManageColours::GetIndexOfColour(Color32 color) const {
    for (std::size_t i = 0; i < availableColors.size(); ++i) {
        const Color32 candidate = availableColors[i];
        // Alpha is left out, so a colour that differs from a palette colour only in alpha still
        // finds its index.
        if (candidate.r == color.r && candidate.g == color.g && candidate.b == color.b) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

}  // namespace kivo
