#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/result.h"
#include "engine/io/png.h"
#include "tools/patterns/bead_palette.h"
#include "tools/patterns/board_lattice.h"
#include "tools/patterns/pack_list.h"
#include "tools/patterns/pattern_checks.h"
#include "tools/patterns/pattern_painter.h"

namespace kivo {

struct GeneratedPattern {
    std::string text;               // the pattern configuration text
    RgbaImage preview;              // the island's sprite of the pattern
    std::optional<RgbaImage> glow;  // its "_glow" sprite, for a pattern with fluorescent beads
    bool fluorescent = false;       // some bead has a fluorescent colour
    PatternSummary summary;
};

// Makes patterns on the boards whose peg layouts lie in svgFolder (<board>.svg, read as the
// builder reads them), each on the board its name starts with. Every text is read back and its
// keys checked against its board's pegs before it is handed out.
class PatternGenerator {
public:
    PatternGenerator(const BeadPalette& palette, const MotifLibrary& motifs, std::string svgFolder);

    Result<GeneratedPattern> Generate(const PatternRecipe& recipe);

private:
    Result<const BoardLattice*> Board(const std::string& board);

    const BeadPalette& palette_;
    const MotifLibrary& motifs_;
    std::string svgFolder_;
    std::map<std::string, BoardLattice> lattices_;
    BoardKeys keys_;
};

}  // namespace kivo
