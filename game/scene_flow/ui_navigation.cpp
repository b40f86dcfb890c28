/*
 * Turns a request for another scene into a load started on the SceneLoader. GoToScene sorts
 * requests: it leads out of a pattern's builder to the island, sends the main menu down its own
 * path and loads other names directly. The island and builder methods first record in
 * PublicStaticVars what the next scene is to show. That record also steers a later GoToScene,
 * which reads patternFile and island from it. With no loader, a request changes nothing.
 */
#include "game/scene_flow/ui_navigation.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/audio/audio_manager.h"
#include "game/frame/public_static_vars.h"
#include "game/scene_flow/scene_loader.h"

namespace kivo {
namespace {

bool IsSceneLoaded(const char* name) { return World::Current().scenes().IsLoaded(name); }

void SetMultiTouch(bool enabled) {
    Log::Info(enabled ? "enabling multitouch" : "disabling multitouch");
    Input::SetMultiTouchEnabled(enabled);
}

// The name travels in a field rather than as an argument of DoLoad, so it must be set before the
// routine starts.
void Load(SceneLoader& loader, const std::string& scene) {
    loader.sceneName = scene;
    loader.StartCoroutine(loader.DoLoad());
}

}  // namespace

void UINavigation::GoToScene(const std::string& scene) {
    SceneLoader* loader = SceneLoader::Instance();
    if (loader == nullptr) return;
    if (AudioManager* audio = AudioManager::Instance()) {
        // The scene being left picks the sound, not the one asked for.
        if (IsSceneLoaded("Island")) {
            audio->SFXislandSelection();
        } else {
            audio->SFXback();
        }
    }
    // Leaving a pattern's builder goes back to the pattern's island, whatever was asked.
    if (IsSceneLoaded("Builder") && !PublicStaticVars::patternFile.empty()) {
        GoToIsland(PublicStaticVars::island);
        PublicStaticVars::returningFromBuilder = false;
        return;
    }
    if (scene == "MainMenu") {
        if (AudioManager* audio = AudioManager::Instance()) audio->AmbienceStop();
        GoToMainMenuAndPlayMenuMusic();
        return;
    }
    Load(*loader, scene);
}

void UINavigation::GoToIsland(std::string island) {
    SceneLoader* loader = SceneLoader::Instance();
    if (loader == nullptr) return;
    SetMultiTouch(false);
    // From a builder, GoToScene has already played its back sound, and a pattern's ambience is
    // left running on the way back to the island.
    if (!IsSceneLoaded("Builder")) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->SFXislandSelection();
            audio->StopMenuMusic();
            audio->AmbienceStop();
        }
    }
    // Recorded before the move below, which may empty the parameter; the routine takes its own
    // string, so the name outlives this call.
    PublicStaticVars::island = island;
    loader->StartCoroutine(loader->LoadIslandAndPlayAmbianceRoutine(std::move(island)));
}

void UINavigation::GoToMainMenuAndPlayMenuMusic() {
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadMainMenuAndStartMenuMusic();
}

void UINavigation::GoToBuilder(const std::string& pegBoard) {
    SceneLoader* loader = SceneLoader::Instance();
    if (loader == nullptr) return;
    SetMultiTouch(true);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SFXselectPegboard();
        audio->StopMenuMusic();
        audio->AmbienceStop();
        audio->AmbiencePersonligSamling();
    }
    PublicStaticVars::pegBoardName = pegBoard;
    // An empty patternFile marks a free board: GoToScene then leads to the scene asked for and not
    // to an island.
    PublicStaticVars::patternFile = "";
    PublicStaticVars::island = "";
    PublicStaticVars::doGrayScalePattern = false;
    Load(*loader, "Builder");
}

void UINavigation::GoToPatternBuilder(const std::string& patternFile) { OpenPattern(patternFile, false); }

void UINavigation::GoToGrayscaleBuilder(const std::string& patternFile) { OpenPattern(patternFile, true); }

void UINavigation::OpenPattern(const std::string& patternFile, bool grayScale) {
    SceneLoader* loader = SceneLoader::Instance();
    if (loader == nullptr) return;
    SetMultiTouch(true);
    // The island's ambience keeps playing into the builder.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SFXselectPegboard();
        audio->StopMenuMusic();
    }
    PublicStaticVars::doGrayScalePattern = grayScale;
    PublicStaticVars::pegBoardName = "";
    PublicStaticVars::patternFile = patternFile;
    Load(*loader, "Builder");
}

}  // namespace kivo
