#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/frame/init_device.h"

namespace kivo {

// How `kivo` runs the game.
struct LaunchOptions {
    bool headless = false;
    double seconds = 5.0;  // of game time, headless
    KivoZazivuzeLaunchMode launchMode = KivoZazivuzeLaunchMode::Normal;
    std::string dataDir;     // empty: the platform's data folder
    std::string contentDir;  // the built content, with its catalog.json
};

// Reads the options after the program name; none on an unknown or malformed option, with
// the reason in error.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& arguments, std::string& error);

std::string LaunchUsage();

}  // namespace kivo
