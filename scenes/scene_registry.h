#pragma once

#include "engine/core/scene.h"
#include "game/startup/init_device.h"

namespace kivo {

struct GameSceneSettings {
    KivoZazivuzeLaunchMode launchMode = KivoZazivuzeLaunchMode::Normal;
};

// Registers the builder of every scene of the game: "Startup" (scenes/startup.h), "Builder"
// (scenes/builder.h), "MainMenu" (scenes/main_menu.h) and "Island" (scenes/island.h).
void RegisterGameScenes(SceneManager& scenes, const GameSceneSettings& settings = {});

}  // namespace kivo
