#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/math/types.h"

namespace kivo {

// The pegs of an SVG peg layout, in board units, in document order.
struct PegLayout {
    std::vector<Vec2> pegs;
    bool legacyPaths = false;  // read from the paths of "CIRCLE" groups, not from circles
};

inline constexpr std::size_t kMaxPegLayoutBytes = 8 * 1024 * 1024;
// The most pegs a board may have. The largest real board, "stor_firkant", has 841 (29 × 29);
// a board of ten thousand is far past anything a child can fill, and one of hundreds of
// thousands would take a minute and gigabytes to build.
inline constexpr std::size_t kMaxPegs = 10000;

// Reads the SVG elements of a peg layout: the circle form, or the legacy path
// form when a group's id contains "CIRCLE". Paths and circles that cannot be
// read, and pegs that repeat an earlier peg's position, are skipped with a
// warning naming them. Text that is not XML, yields no peg, or holds more than kMaxPegs pegs
// is an error.
Result<PegLayout> ReadPegLayout(std::string_view fileName, std::string_view svgText, float scaleFactor);

// The centre of one legacy path: the mean of its distinct points.
Result<Vec2> ParseLegacyPath(std::string_view d, float scaleFactor);

// The end point of a cubic segment from its comma-split numbers, where a minus
// sign may also separate the last two. Kept quirk: the minus of an x written
// as "-5-6" is lost, giving (5, -6).
std::optional<Vec2> ParseCubic(std::span<const std::string_view> coords);

}  // namespace kivo
