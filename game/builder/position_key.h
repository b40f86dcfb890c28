#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/types.h"

namespace kivo {

// The text "x,y" that identifies a peg or bead position; keys are compared as
// exact text, so every key must be made here.
std::string PositionKey(float x, float y);

// Splits a key at its one comma and reads both halves as invariant decimals.
std::optional<Vec2> ParsePositionKey(std::string_view key);

}  // namespace kivo
