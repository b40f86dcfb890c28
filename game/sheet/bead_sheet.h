#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"

namespace kivo {

// Board units between neighbouring pegs, and the pitch of a real pegboard for midi beads.
inline constexpr float kSheetPegSpacing = 0.044f;
inline constexpr double kSheetPegPitchMm = 5.0;

struct SheetBead {
    Vec2 position;  // board frame
    Color32 color;
};

// What a printed sheet shows: a board, in the board frame of the builder, with its beads.
struct BeadSheet {
    std::vector<Vec2> pegs;
    std::vector<Vec2> outline;  // the board's edge; empty: a rounded box round the pegs
    std::vector<SheetBead> beads;
    bool colouringIn = false;   // a grayscale pattern: only its shape, to colour in
};

// One colour of the sheet's legend; symbol is the index of the mark printed in its beads.
struct LegendEntry {
    Color32 color;
    std::string name;
    int count = 0;
    int symbol = 0;
    bool fluorescent = false;
};

// The colours of the beads, the palette's first and in its order, any other in order of first
// use; each gets a symbol of its own. A colouring-in sheet has no colours and no legend rows.
std::vector<LegendEntry> SheetLegend(const BeadSheet& sheet);

// The bead colour's name in the palette ("dark blue", "fluorescent green"), or "#rrggbb".
std::string BeadColourName(Color32 color);
bool IsFluorescentBeadColour(Color32 color);

}  // namespace kivo
