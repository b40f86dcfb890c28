#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/math/types.h"
#include "game/builder/board_frame.h"
#include "tools/pegboards/board_source.h"

namespace kivo {

// SVG coordinates are kept in ten-thousandths of a user unit, so that the text written is
// exactly the number meant and distances are checked without rounding drift.
inline constexpr std::int64_t kSvgTicksPerUnit = 10000;
inline constexpr std::int64_t kPegSpacing = 10 * kSvgTicksPerUnit;
// 10·√3/2 rounded up: diagonal neighbours on offset rows stay at least a spacing apart.
inline constexpr std::int64_t kHexRowPitch = 86603;
// The builder's pegs land around board (3.07, 3.97) with its scale factor.
inline constexpr std::int64_t kBoardCentreX = 6977000;
inline constexpr std::int64_t kBoardCentreY = 9023000;

struct SvgPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;

    friend bool operator==(const SvgPoint&, const SvgPoint&) = default;
};

// The shortest decimal text of a coordinate: "697.7", "911.0603".
std::string FormatSvgNumber(std::int64_t ticks);

// Where the builder puts a peg written at this point: the written text read back as a float and
// scaled, exactly as the game's reader does.
Vec2 BoardPosition(SvgPoint point);

// Offset from the board centre in peg spacings.
glm::dvec2 SpacingOffset(SvgPoint point);

// The pegs of a board in document order, row by row from the top, centred on the board centre.
// Board x runs to the left on screen (the board frame is the world turned half a turn), so a mask
// column further right gets a smaller x and the builder shows the mask as it is drawn.
Result<std::vector<SvgPoint>> BoardPegs(const BoardSource& board);

// The board's width in pegs, from the leftmost to the rightmost; pegs must not be empty.
int PegsAcross(const std::vector<SvgPoint>& pegs);

}  // namespace kivo
