#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/result.h"
#include "engine/core/scene.h"
#include "engine/math/types.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_atlas_decoder.h"

namespace kivo {

// The asset kind of the islands at "Islands/<Island>".
inline constexpr const char* kIslandKind = "island";

struct IslandPatternData {
    std::string spritePath;
    bool unlocked = false;
    bool useGreyScaleBuilder = false;
};

struct IslandPackData {
    std::string name;   // the pack's object name, its key in the progress record
    Vec2 position{0.0f};  // canvas units about the island's centre, y up
    float size = 0.0f;
    bool glow = false;
    bool beads = false;
    std::vector<IslandPatternData> patterns;  // the pack's initial state
};

// One island as the content build writes it (tools/islands):
//   {"island": name, "width": w, "height": h,
//    "atlas": {"image": "<Island>.png", "sprites": [{"name": "Island", …}, {"name": "Glow", …},
//              {"name": "Bead", …}]},
//    "packs": [{"name": "Pack01", "x": x, "y": y, "size": s, "glow": true, "beads": true,
//               "patterns": [{"spritePath": name, "unlocked": true, "useGreyScaleBuilder": false}, …]}, …]}
struct IslandAsset {
    std::string island;
    Vec2 size{0.0f};
    std::shared_ptr<SpriteAtlas> atlas;
    std::vector<IslandPackData> packs;
};

// Reads and checks an island; an error names the island and what is wrong. Pattern names
// become addresses and file names, so one with a path separator or ".." is refused.
Result<IslandAsset> ReadIslandAsset(std::string_view name, std::string_view json, const ReadRelatedFile& readFile);

// The island's objects: its picture, sized to the island, holding every pack as a
// ContentContainer (picture and button, glow behind, bead row below) with a fresh copy of
// its initial state. The scene must hold the selection screen and the island controller.
GameObject* BuildIsland(const IslandAsset& island, Scene& scene);

void RegisterIslandKind(AssetLoader& loader);

}  // namespace kivo
