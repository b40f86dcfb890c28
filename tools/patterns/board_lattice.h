#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/math/types.h"
#include "game/builder/peg_layout.h"

namespace kivo {

// One peg of a board, placed as the builder shows it. The builder's camera looks along +z with
// x to the right and y up, and the board is the world turned half a turn about that axis: board
// (x, y) is world (−x, −y). On screen, board x therefore grows to the left and board y
// downwards, so a peg further right has a smaller x and a peg further down a larger y.
struct LatticePeg {
    Vec2 position;     // in board units, as the builder places the peg
    std::string key;   // its position key
    double right = 0;  // from the centre of the board's pegs, in peg spacings, rightwards on screen
    double down = 0;   // and downwards on screen
    // Twice the offset from the centre in columns and in rows, to the right and downwards: whole
    // numbers, odd where a board of an even count of pegs puts the centre between two.
    int halfColumns = 0;
    int halfRows = 0;
};

struct BoardLattice {
    std::string board;
    std::vector<LatticePeg> pegs;                      // reading order: rows from the top, each from the left
    std::vector<std::vector<std::size_t>> neighbours;  // the pegs one spacing away from each peg
    float spacing = 0;                                 // board units between neighbouring pegs
    double rowPitch = 1;                               // spacings between rows; below 1 on offset rows
    std::size_t innerNeighbours = 0;                   // neighbours of a peg away from the edge
    std::vector<int> edgeDistance;                     // steps from each peg to the nearest on the edge

    bool OnEdge(std::size_t peg) const { return edgeDistance[peg] == 0; }
};

// A layout needs at least two pegs to have a spacing.
Result<BoardLattice> MakeBoardLattice(const std::string& board, const PegLayout& layout);

}  // namespace kivo
