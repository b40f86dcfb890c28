#pragma once

#include "engine/assets/asset_loader.h"

namespace kivo {

// Sound files in the catalog (WAV, Ogg Vorbis), as three kinds:
//   "clip"          an AudioClip named after its file ("CirkusSS.ogg" gives "CirkusSS");
//   "sound"         an object asset: one object of the clip's name with an AudioSource
//                   holding the clip, which waits to be played;
//   "loopingSound"  the same with the source looping (music loops, ambiences).
void RegisterAudioAssetKinds(AssetLoader& loader);

}  // namespace kivo
