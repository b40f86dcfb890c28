/*
 * Turns a position into its "x,y" text and back. Parsing gives nullopt unless both halves parse as
 * floats.
 */
#include "game/builder/position_key.h"

#include "game/builder/invariant_number.h"

namespace kivo {

std::string PositionKey(float x, float y) {
    return FormatInvariantG7(x) + "," + FormatInvariantG7(y);
}

std::optional<Vec2> ParsePositionKey(std::string_view key) {
    const auto comma = key.find(',');
    // A second comma refuses the key: "1,2,3" gives nullopt, not (1, 2).
    if (comma == std::string_view::npos || key.find(',', comma + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    const auto x = ParseInvariantFloat(key.substr(0, comma));
    const auto y = ParseInvariantFloat(key.substr(comma + 1));
    if (!x || !y) {
        return std::nullopt;
    }
    return Vec2{*x, *y};
}

}  // namespace kivo
