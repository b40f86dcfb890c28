#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/render/sprite_atlas.h"

namespace kivo {

// Reads a file named by the atlas index, relative to the index's own folder.
using ReadRelatedFile = std::function<Result<std::vector<std::uint8_t>>(const std::string& relativePath)>;

// An atlas from its JSON index and the PNG the index names:
//   {"image": "IslandArt.png", "pixelsPerUnit": 100,
//    "sprites": [{"name": "boat", "x": 0, "y": 0, "width": 64, "height": 32, "pivot": [0.5, 0.5]}]}
// Rectangles are in pixels from the image's top-left corner; pixelsPerUnit and
// pivot may be left out. Makes no engine objects, so it may run on a loader thread.
Result<std::shared_ptr<SpriteAtlas>> DecodeSpriteAtlas(const std::string& tag, std::string_view indexJson,
                                                         const ReadRelatedFile& readFile);

}  // namespace kivo
