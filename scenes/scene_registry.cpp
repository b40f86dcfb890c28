/*
 * Ties each scene name to the function that builds it, so the scene manager can build scenes by
 * name.
 */
#include "scenes/scene_registry.h"

#include "scenes/builder.h"
#include "scenes/island.h"
#include "scenes/main_menu.h"
#include "scenes/startup.h"

namespace kivo {

void RegisterGameScenes(SceneManager& scenes, const GameSceneSettings& settings) {
    // Copies the launch mode, because settings may be a temporary that is gone when the scene is
    // built.
    scenes.Register(kStartupScene, [launchMode = settings.launchMode](Scene& scene) {
        BuildStartupScene(scene, launchMode);
    });
    scenes.Register(kBuilderScene, BuildBuilderScene);
    scenes.Register(kMainMenuScene, BuildMainMenuScene);
    scenes.Register(kIslandScene, BuildIslandScene);
    scenes.Register(InitDevice::kPortScene, BuildPortVersion1SavesScene);
}

}  // namespace kivo
