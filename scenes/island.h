#pragma once

#include "engine/core/scene.h"

namespace kivo {

inline constexpr const char* kIslandScene = "Island";

// The scene of one island (PublicStaticVars::island): the season's background, parallax
// hills, the island scroll view that takes the island asset "Islands/" + island, drifting
// clouds, hovering islets, the menu strip of the other islands, the invitation button, the
// unlock effect and the pattern selection overlay, with the island controller.
void BuildIslandScene(Scene& scene);

// The scene the start-up loads beside itself, one island at a time, to port first-version saves
// and to fill in demo progress: only the island controller with the island scroll view, so the
// island's packs come and register their states, and the controller runs the island port on
// their arrival. Its canvas is switched off: nothing of it is ever seen.
void BuildPortVersion1SavesScene(Scene& scene);

}  // namespace kivo
