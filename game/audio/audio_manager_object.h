#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace kivo {

// Which clip each effect source of the audio object plays, by the source's object name.
struct EffectSound {
    std::string sourceName;
    std::string address;
};

// The addresses of the effect clips, the bead sources' in rotation order.
const std::vector<EffectSound>& EffectSounds();

// Builds the kept audio object: the AudioManager with one source per effect, the rotating bead
// and bead-delete sources and the ambience parent. The clips arrive through the asset loader
// in a later frame; until then the sources stay silent.
GameObject* CreateAudioManagerObject(Scene& scene);

}  // namespace kivo
