#pragma once

#include <string>

#include "engine/app/app_options.h"
#include "engine/app/game_entry.h"

namespace kivo {

// False, with the reason, for options the game does not know (an unknown launch mode).
bool CheckGameOptions(const AppOptions& options, std::string& error);

// The game as the app runs it: the content catalog, every scene, the start-up scene first.
GameEntry KivoGame();

}  // namespace kivo
