#pragma once

#include "engine/core/scene.h"
#include "engine/math/types.h"

namespace kivo {

inline constexpr const char* kBuilderScene = "Builder";

// SVG user units to board units: ten units between neighbouring pegs make a spacing of 0.044.
inline constexpr float kBuilderScaleFactor = 0.0044f;
// The main camera at start, before a back plate moves it: every plate keeps this z, which
// zooming starts from, and puts the board's centre (3.07, 3.97) left of the palette.
inline constexpr Vec3 kBuilderCameraStart{-2.87f, -3.97f, -2.35f};
// The board's centre in the world: board (x, y) is world (−x, −y).
inline constexpr Vec3 kBoardCentre{-3.07f, -3.97f, 0.0f};

// The pegboard scene: the board's controller, cameras and light, the board root with the
// pegboard and the bead parent, the pattern preview, the iron, and the canvas with the builder
// buttons, the zoom slider and the palette drawer on the right.
void BuildBuilderScene(Scene& scene);

}  // namespace kivo
