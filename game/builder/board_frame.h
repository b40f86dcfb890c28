#pragma once

#include "engine/math/types.h"

namespace kivo {

// Where the builder lays its board out. Pegs and beads share the pegboard's local x and y, and
// board (x, y) lies at world (−x, −y) while the board is not panned.

// SVG user units to board units: ten units between neighbouring pegs make a spacing of 0.044.
inline constexpr float kBuilderScaleFactor = 0.0044f;
// The board's centre in the world, at board (3.07, 3.97).
inline constexpr Vec3 kBoardCentre{-3.07f, -3.97f, 0.0f};
// The main camera at start, before a back plate moves it: every plate keeps this z, which
// zooming starts from, and puts the board's centre left of the palette.
inline constexpr Vec3 kBuilderCameraStart{-2.87f, -3.97f, -2.35f};

}  // namespace kivo
