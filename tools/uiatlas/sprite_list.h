#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace kivo {

// One SVG drawn into a sprite, moved by (dx, dy) pixels.
struct SvgLayer {
    std::string file;  // relative to the UI sources' folder
    int dx = 0;
    int dy = 0;
};

struct UiSpriteRecipe {
    std::string name;
    std::vector<SvgLayer> layers;
};

// The sprite list of the UI atlas: "name layer.svg[+DX,DY] …" a line, '#' comments. Fails on a
// sprite without a layer, a name given twice, a layer that is not an ".svg" file inside the
// folder, and a move that is not two whole numbers.
Result<std::vector<UiSpriteRecipe>> ParseSpriteList(std::string_view text);

}  // namespace kivo
