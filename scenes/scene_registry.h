#pragma once

#include "engine/core/scene.h"
#include "game/frame/init_device.h"

namespace kivo {

struct GameSceneSettings {
    KivoZazivuzeLaunchMode launchMode = KivoZazivuzeLaunchMode::Normal;
};

// Registers the builder of every scene of the game: "Startup" (scenes/startup.h) and "Builder"
// (scenes/builder.h) so far; the menu and island scenes join here as they are built.
void RegisterGameScenes(SceneManager& scenes, const GameSceneSettings& settings = {});

}  // namespace kivo
