#pragma once

#include "engine/core/scene.h"

namespace kivo {

inline constexpr const char* kBuilderScene = "Builder";

// The pegboard scene: the board's controller, cameras and light, the board root with the
// pegboard and the bead parent, the pattern preview, the iron, and the canvas with the builder
// buttons, the zoom slider and the palette drawer on the right.
void BuildBuilderScene(Scene& scene);

}  // namespace kivo
