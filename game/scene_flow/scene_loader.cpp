/*
 * Loads scenes behind the loading overlay and starts the audio that belongs to them. The entry
 * points set sceneName and run DoLoad as a routine, which raises the overlay, follows the
 * asynchronous load in progress_ and has the overlay removed. The island and main menu routines
 * await DoLoad before they ask for their sound.
 */
#include "game/scene_flow/scene_loader.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/audio/audio_manager.h"
#include "game/scene_flow/loading_screen.h"

namespace kivo {

void SceneLoader::Awake() { loadingScreen = gameObject().GetComponent<LoadingScreen>(); }

void SceneLoader::LoadLevel(const std::string& scene) {
    sceneName = scene;
    StartCoroutine(DoLoad());
}

void SceneLoader::LoadIslandAndPlayAmbiance(const std::string& islandName) {
    StartCoroutine(LoadIslandAndPlayAmbianceRoutine(islandName));
}

// Takes the name by value: the routine runs on after the caller has returned, when a reference
// could dangle.
Routine SceneLoader::LoadIslandAndPlayAmbianceRoutine(std::string islandName) {
    sceneName = "Island";
    Routine load = DoLoad();
    co_await load;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAmbianceForIsland(islandName);
}

void SceneLoader::LoadMainMenuAndStartMenuMusic() {
    Log::Info("disabling multitouch");
    Input::SetMultiTouchEnabled(false);
    StartCoroutine(LoadMainMenuAndStartMenuMusicRoutine());
}

Routine SceneLoader::LoadMainMenuAndStartMenuMusicRoutine() {
    sceneName = "MainMenu";
    Routine load = DoLoad();
    co_await load;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMenuMusic();
}

Routine SceneLoader::DoLoad() {
    progress_ = 0.0f;
    if (loadingScreen) loadingScreen->SetLoadingScreen(false);
    // As long as the overlay's fade-in, so the old scene is covered before the load starts.
    co_await Seconds(0.5);

    // Read only after the wait, so a sceneName set during that half second decides what is loaded.
    // The copy keeps the log message right if it changes later.
    const std::string requested = sceneName;
    const std::string current = World::Current().scenes().activeScene() != nullptr
                                    ? World::Current().scenes().activeScene()->name()
                                    : std::string();
    std::shared_ptr<AsyncOperation> operation = World::Current().scenes().LoadSceneAsync(requested);
    for (;;) {
        // Stored before the isDone test, so the operation's last value is kept too.
        progress_ = operation->progress;
        if (operation->isDone) break;
        co_await NextFrame();
    }
    // A scene that cannot be loaded leaves the player in the scene they were in, with the
    // overlay faded out at once rather than a dead screen behind it.
    if (operation->failed) {
        Log::Error("The scene \"" + requested + "\" could not be loaded; staying in \"" + current + "\".");
    }
    // After a failure the progress may never reach the 0.99 that the overlay would wait for, so it
    // is told not to wait.
    if (loadingScreen) loadingScreen->RemoveLoadingScreen(!operation->failed);
    co_await NextFrame();
}

void SceneLoader::FadeOut() {
    if (loadingScreen) loadingScreen->RemoveLoadingScreen(false);
}

}  // namespace kivo
