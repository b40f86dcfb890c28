#pragma once

#include "engine/core/scene.h"
#include "game/startup/init_device.h"

namespace kivo {

// The start-up scene's registered name.
inline constexpr const char* kStartupScene = "Startup";
// The brand sound the logo sequence plays.
inline constexpr const char* kLogoSoundAddress = "Sounds/kivoLogoSound";

// The start-up object with its logo sound, then the kept loader and audio objects.
void BuildStartupScene(Scene& scene, KivoZazivuzeLaunchMode launchMode);

}  // namespace kivo
