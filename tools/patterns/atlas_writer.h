#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/io/png.h"

namespace kivo {

struct AtlasSprite {
    std::string name;
    RgbaImage image;
};

// An atlas as the game's "atlas" kind reads it (engine/render/sprite_atlas_decoder.h): the JSON
// index naming imageFile beside it, and that PNG.
struct AtlasFiles {
    std::string indexJson;
    std::vector<std::uint8_t> png;
};

// Lays the sprites out on shelves, tallest first, in a near-square texture, each in a cell with a
// transparent gap so that filtering never takes in a neighbour, pivots in the middle. Names must be
// distinct.
Result<AtlasFiles> PackSpriteAtlas(const std::string& imageFile, std::span<const AtlasSprite> sprites);

}  // namespace kivo
