#pragma once

#include "engine/math/color.h"

namespace kivo {

// Each channel divided by 255, in 32-bit float arithmetic.
Color ToDisplayColor(Color32 color);

// Each channel clamped to 0…1, times 255 and rounded to the nearest byte,
// halves to even, in 32-bit float arithmetic (NaN gives 0).
Color32 ToBeadColor(Color color);

}  // namespace kivo
