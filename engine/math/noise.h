#pragma once

namespace kivo {

// Smooth two-dimensional gradient noise in [0, 1]: equal inputs give equal outputs in every
// run, nearby inputs give nearby outputs, and every whole-number point gives 0.5.
float PerlinNoise(float x, float y);

}  // namespace kivo
