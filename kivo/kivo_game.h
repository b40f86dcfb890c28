#pragma once

#include "engine/app/app_options.h"
#include "engine/app/game_entry.h"
#include "engine/core/result.h"

namespace kivo {

// A failure, with the reason, for options the game does not know (an unknown launch mode).
Status CheckGameOptions(const AppOptions& options);

// The game as the app runs it: the content catalog, every scene, the start-up scene first.
GameEntry KivoGame();

}  // namespace kivo
