#pragma once

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_manager_object.h"
#include "game/builder/manage_colours.h"
#include "game/builder/navigation_control.h"
#include "game/builder/palette_content.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/pearl_templates.h"
#include "game/frame/public_static_vars.h"
#include "game/light/bead_materials.h"
#include "game/light/light_control.h"
#include "game/progress/game_state.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {

inline void PrintTo(const Color32& color, std::ostream* out) {
    *out << '(' << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ", " << int{color.a} << ')';
}

namespace test {

// A pattern of the fluorescent island completed, as the progress record keeps it.
inline void CompleteAFluorescentPattern() {
    auto pattern = std::make_shared<SelectablePatternState>();
    pattern->unlocked = true;
    pattern->completed = true;
    auto pack = std::make_shared<ContentContainerState>();
    pack->selectablePatternStates.emplace().push_back(pattern);
    auto island = std::make_shared<IslandState>();
    island->contentContainerStates.Add("Fluorescent 1", pack);
    GameState::Instance().islandStates.Add("Fluorescent", island);
}

// A pattern's used-colours section, as pattern loading passes it: every colour followed by ";".
inline std::string UsedColours(const std::vector<Color32>& colours) {
    std::string text;
    for (const Color32 colour : colours) {
        text += "RGBA(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " +
                std::to_string(colour.b) + ", " + std::to_string(colour.a) + ");";
    }
    return text;
}

// The palette's part of the builder scene, built as the scene builds it: the palette with the
// game's colours, gray levels and bead materials, the layout column in the canvas, the two
// fluorescent decorations, the light button, bead input, navigation and the light switch;
// the kept audio object with a short colour sound. Each test is a new process: its own store,
// no progress, the shared context as at start.
class PaletteFixture : public ::testing::Test {
protected:
    static constexpr const char* kSelectClip = "select";

    PaletteFixture() : store_(Preferences::OpenInstance(folder_.path())) {
        Log::SetEchoToStandardError(false);
        GameState::ResetInstanceForTesting();
        PublicStaticVars::Reset();
        audio_ = CreateAudioManagerObject(world_.scenes().keptScene())->GetComponent<AudioManager>();
        audio_->selectColorBtn->SetClip(std::make_shared<AudioClip>(kSelectClip, 1000, 1, std::vector<float>(100)));
    }
    ~PaletteFixture() override {
        GameState::ResetInstanceForTesting();
        PublicStaticVars::Reset();
    }

    // Builds the scene; data may change the palette's scene data before it wakes.
    void Build(const std::function<void(ManageColours&)>& data = {}) {
        world_.scenes().Register("Palette", [this, data](Scene& scene) {
            GameObject* canvas = scene.CreateGameObject("Canvas", std::make_unique<RectTransform>());
            canvas->AddComponent<Canvas>();
            layout_ = &scene.CreateGameObject("Content", std::make_unique<RectTransform>(), &canvas->transform())
                           ->transform();
            buttonBackground_ = Hidden(scene, "FluorescentButtonBackground", canvas->transform());
            background_ = Hidden(scene, "FluorescentBG", canvas->transform());
            lightButton_ = Hidden(scene, "LightButton", canvas->transform());
            Transform& board = scene.CreateGameObject("Board")->transform();

            GameObject* controller = scene.CreateGameObject("BuilderController");
            beads_ = controller->AddComponent<PearlInteraction>();
            beads_->pearlParent = &board;
            beads_->pearlPrefab = PearlTemplate(RegularPearlMesh(), materials_);
            beads_->rootObj = &board;
            controller->AddComponent<NavigationControl>()->Control(BuilderControl::lightBtn).object = lightButton_;

            light_ = scene.CreateGameObject("LightControl")->AddComponent<LightControl>();
            light_->root = &board;
            light_->uiRoot = &canvas->transform();

            palette_ = scene.CreateGameObject("ManageColours")->AddComponent<ManageColours>();
            SetPaletteContent(*palette_, materials_);
            palette_->colorBtnPrefab = ColourButtonTemplate(nullptr, nullptr, nullptr);
            palette_->fluorescentButtonBackground = buttonBackground_;
            palette_->fluorescentBG = background_;
            palette_->layoutParent = layout_;
            if (data) data(*palette_);
        });
        world_.scenes().LoadScene("Palette");
        world_.Step();
    }

    // Bead input's start: the palette's buttons and a small pool; the first colour is selected.
    void Ready(int pegs = 3) {
        for (int i = 0; i < pegs; ++i) beads_->pegPoints.emplace(Vec2(0.044f * static_cast<float>(i + 1), 0.1f), false);
        beads_->Ready();
    }

    int SelectSounds() {
        auto& backend = static_cast<NullAudioBackend&>(world_.Service<AudioSystem>().backend());
        return backend.Count(NullAudioBackend::EventKind::Start, kSelectClip);
    }

    static GameObject* Hidden(Scene& scene, const char* name, Transform& parent) {
        GameObject* object = scene.CreateGameObject(name, std::make_unique<RectTransform>(), &parent);
        object->SetActive(false);
        return object;
    }

    TemporaryFolder folder_;
    Preferences& store_;
    World world_;
    LogCapture log_;
    BeadMaterials materials_ = CreateBeadMaterials();
    AudioManager* audio_ = nullptr;
    Transform* layout_ = nullptr;
    GameObject* buttonBackground_ = nullptr;
    GameObject* background_ = nullptr;
    GameObject* lightButton_ = nullptr;
    PearlInteraction* beads_ = nullptr;
    LightControl* light_ = nullptr;
    ManageColours* palette_ = nullptr;
};

}  // namespace test
}  // namespace kivo
