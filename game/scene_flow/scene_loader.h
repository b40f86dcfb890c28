#pragma once

#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "game/frame/singleton.h"

namespace kivo {

class LoadingScreen;

// Loads one scene at a time in place of the loaded ones, behind the loading screen, and
// publishes the load's progress. Lives on the kept loader object, so its routines outlive
// the scene they replace.
class SceneLoader : public Singleton<SceneLoader> {
public:
    Ref<LoadingScreen> loadingScreen;
    // The scene the next load step loads; read when the load begins, after the fade-in.
    std::string sceneName;

    float Progress() const { return progress_; }

    // Changes neither sound nor multi-touch input.
    void LoadLevel(const std::string& scene);
    void LoadIslandAndPlayAmbiance(const std::string& islandName);
    Routine LoadIslandAndPlayAmbianceRoutine(std::string islandName);
    void LoadMainMenuAndStartMenuMusic();
    Routine LoadMainMenuAndStartMenuMusicRoutine();
    Routine DoLoad();
    // Removes the overlay without waiting for the displayed progress.
    void FadeOut();

protected:
    void Awake() override;

private:
    // No load pending counts as done, so an overlay removed before the first load (an
    // automatic removal) does not wait for one.
    float progress_ = 1.0f;
};

}  // namespace kivo
