#pragma once

#include "engine/core/scene.h"

namespace kivo {

inline constexpr const char* kIslandScene = "Island";

// The scene of one island (PublicStaticVars::island): the season's background, parallax
// hills, the island scroll view that takes the island asset "Islands/" + island, drifting
// clouds, hovering islets, the menu strip of the other islands, the invitation button, the
// unlock effect and the pattern selection overlay, with the island controller.
void BuildIslandScene(Scene& scene);

}  // namespace kivo
