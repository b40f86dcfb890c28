#pragma once

#include <ostream>

#include "engine/app/app_options.h"
#include "engine/app/game_entry.h"

namespace kivo {

// A run without a window: a script, the demo, or the game for --seconds (or until it quits),
// one fixed step per frame. Frames are drawn only when something captures the screen.
// Returns the exit status: 0, or 1 with the reason written to err.
int RunHeadless(const AppOptions& options, const GameEntry& game, std::ostream& err);

}  // namespace kivo
