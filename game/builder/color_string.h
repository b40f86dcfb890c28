#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/math/color.h"

namespace kivo {

// "RGBA(r, g, b, a)" with decimal channels, as pattern texts hold colours.
std::string FormatColorString(Color32 color);

// Tolerant reading: every "RGBA(" and ")" removed, white space trimmed, four
// comma-separated bytes. A channel that is not a whole number 0…255 is an
// error, never a wrapped byte.
Result<Color32> ParseColorString(std::string_view text);

// The used-colours section of a pattern: colour strings each ended by ";".
// Parts that are only white space are skipped, so a missing final ";" or a
// trailing line break read the same as the exact form.
Result<std::vector<Color32>> ParseUsedColors(std::string_view section);

}  // namespace kivo
