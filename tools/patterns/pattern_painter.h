#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "tools/patterns/bead_palette.h"
#include "tools/patterns/board_lattice.h"
#include "tools/patterns/motif.h"
#include "tools/patterns/pack_list.h"

namespace kivo {

// A pattern on its board: for each peg of the lattice, the palette index of its bead, or
// BeadPalette::kNone.
using PegColours = std::vector<int>;

using MotifLibrary = std::map<std::string, Motif, std::less<>>;

// Paints a recipe onto a board. Designs, with sizes in peg spacings, colours by palette name
// and "none" for a gap where a list of colours is taken:
//   motif NAME                          the motif centred on the board, cropped by its shape
//   mosaic SEED BLOCK COLOUR…           blocks mirrored about both axes and the diagonals
//   flower PETALS RADIUS CENTRE PETAL [PETAL]   petals alternating between the petal colours
//   star POINTS RADIUS COLOUR [INNER]   a star pointing up, its middle in INNER
//   rings WIDTH COLOUR…                 rings from the centre outwards, then nothing
//   stripes WIDTH COLOUR…               rows of WIDTH in turn, over the whole board
//   solid COLOUR                        every peg
Result<PegColours> PaintPattern(const PatternRecipe& recipe, const BoardLattice& lattice, const BeadPalette& palette,
                                  const MotifLibrary& motifs);

}  // namespace kivo
