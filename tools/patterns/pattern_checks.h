#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/patterns/bead_palette.h"
#include "tools/patterns/board_lattice.h"
#include "tools/patterns/pack_list.h"
#include "tools/patterns/pattern_painter.h"

namespace kivo {

// Position keys of each board's pegs, by the board's SVG file name ("firkant.svg").
using BoardKeys = std::map<std::string, std::set<std::string>, std::less<>>;

// Reads a written pattern text back as the builder does and names every bead whose key is not a
// peg of the board the text names; no faults when every bead has its peg.
std::vector<std::string> CheckKeysArePegs(std::string_view patternName, std::string_view text, const BoardKeys& boards);

// What the checks across patterns compare.
struct PatternSummary {
    std::string name;
    std::size_t beads = 0;
    std::size_t colours = 0;
    std::string shape;    // where the beads lie, relative to the topmost, leftmost one
    std::string picture;  // the shape with each bead's colour
    bool greyScale = false;
};

PatternSummary Summarise(const PatternRecipe& recipe, const BoardLattice& lattice, const PegColours& colours);

// Each pattern of a pack has at least the beads and the colours of the one before it, and more
// of one of them. Empty when the pack grows so.
std::string CheckPackGrows(const std::string& island, const PackEntry& pack,
                           const std::vector<PatternSummary>& patterns);

// Collects patterns and says when one looks like another: two coloured patterns with the same
// picture, or two grey patterns, whose colours the child chooses, with the same shape.
class DistinctPatterns {
public:
    // Empty when the pattern is new.
    std::string Add(const PatternSummary& pattern);

private:
    std::map<std::string, std::string> pictures_;
    std::map<std::string, std::string> greyShapes_;
};

}  // namespace kivo
