#pragma once

#include <span>
#include <string>

#include "engine/core/result.h"
#include "engine/io/png.h"
#include "tools/uiatlas/sprite_list.h"

namespace kivo {

// Draws the layers, in order, into one picture of the first layer's size (its width and height
// in pixels), with librsvg. Fails on a file that is missing or not SVG, and on a layer whose size
// differs from the first's.
Result<RgbaImage> RasteriseLayers(const std::string& folder, std::span<const SvgLayer> layers);

}  // namespace kivo
