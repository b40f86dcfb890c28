#pragma once

#include <ostream>

#include "engine/app/app_options.h"
#include "engine/app/game_entry.h"

namespace kivo {

// Runs the game as the options say: in a window (SDL2 and OpenGL, in real time), or
// headless. Returns the process's exit status; problems go to err in one line.
int RunApp(const AppOptions& options, const GameEntry& game, std::ostream& err);

}  // namespace kivo
