#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "tools/patterns/bead_palette.h"

namespace kivo {

// A pixel-art picture authored in content/motifs/<name>.motif: a legend of one character and a
// palette colour a line, then a line "grid" and the rows, in which '.' holds no bead:
//   R red
//   K black
//   grid
//   .RRR.
//   RKRKR
// The rows are drawn as the builder shows the board: row 0 at the top, column 0 at the left.
struct Motif {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<int> cells;  // palette indices, row by row; BeadPalette::kNone where no bead

    int At(int column, int row) const { return cells[static_cast<std::size_t>(row * width + column)]; }
};

// A motif must fill its frame (no empty border row or column), since it is centred by its frame.
Result<Motif> ParseMotif(std::string_view name, std::string_view text, const BeadPalette& palette);

}  // namespace kivo
