#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/math/color.h"
#include "engine/math/types.h"

namespace kivo {

enum class BoardShape { Square, Disc, Hexagon, Mask };
enum class PegForm { Circle, LegacyPath };

// One pegboard as authored in content/pegboards/<name>.board: lines of "key value…", '#' starts
// a comment, and a mask (when the shape is "mask") follows a line "mask" to the end of the file:
//   shape square|disc|hexagon|mask    across N    form circle|legacy
//   color R G B [A]                   plateRot X Y Z
// A mask row is drawn as the builder shows the board: 'O' a peg, '.' none.
struct BoardSource {
    std::string name;
    BoardShape shape = BoardShape::Square;
    int across = 0;  // the width in pegs; a mask board states it to have it checked
    PegForm form = PegForm::Circle;
    Color32 color;
    Vec3 plateRot{0.0f};
    std::vector<std::string> mask;
};

Result<BoardSource> ParseBoardSource(std::string_view name, std::string_view text);

}  // namespace kivo
