#pragma once

#include "kivo/launch_options.h"

namespace kivo {

// Runs the game from its start-up scene without a window, at the fixed step, for the
// options' seconds of game time or until the game quits; the store is saved at the end.
int RunHeadless(const LaunchOptions& options);

}  // namespace kivo
