/*
 * Holds the checks made on finished patterns: that beads sit on pegs, that a pack grows, and that
 * no two patterns look alike. Summarise reduces a painted pattern to counts and two signature
 * strings, and the comparisons work on those summaries instead of on the beads. Faults come back
 * as text, with an empty result meaning that nothing was found.
 */
#include "tools/patterns/pattern_checks.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "game/builder/pattern_config.h"

namespace kivo {
namespace {

// Signatures place beads to a tenth of a spacing: finer than any two pegs, coarser than float noise.
long Tenths(double spacings) { return std::lround(spacings * 10); }

}  // namespace

std::vector<std::string> CheckKeysArePegs(std::string_view patternName, std::string_view text,
                                          const BoardKeys& boards) {
    // A text that can't be read back is reported as the single fault, since there are no beads to
    // check.
    const Result<PatternConfig> read = ReadPatternConfig(patternName, text);
    if (!read.Ok()) return {read.error};
    const PatternConfig& config = read.value;
    const auto board = boards.find(config.pegBoardFile);
    if (board == boards.end())
        return {std::string(patternName) + " names the board " + config.pegBoardFile + ", which was not read"};
    std::vector<std::string> faults;
    for (const PatternBead& bead : config.beads) {
        if (!board->second.contains(bead.key)) {
            faults.push_back(std::string(patternName) + ": the bead at " + bead.key + " has no peg on " +
                             config.pegBoardFile);
        }
    }
    return faults;
}

// The signatures are relative to the pattern's own top and left, so the same drawing gives the
// same strings wherever it lies on the board.
PatternSummary Summarise(const PatternRecipe& recipe, const BoardLattice& lattice, const PegColours& colours) {
    PatternSummary summary{recipe.name, 0, 0, {}, {}, recipe.greyScale};
    std::vector<std::tuple<long, long, int>> beads;
    std::set<int> used;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (colours[i] == BeadPalette::kNone) continue;
        beads.emplace_back(Tenths(lattice.pegs[i].down), Tenths(lattice.pegs[i].right), colours[i]);
        used.insert(colours[i]);
    }
    // Sorts by down, then right, then colour. This makes the strings independent of the order of
    // the pegs and puts a topmost bead first.
    std::sort(beads.begin(), beads.end());
    summary.beads = beads.size();
    summary.colours = used.size();
    // The code below takes the first bead, so a pattern without beads leaves here with empty
    // signatures.
    if (beads.empty()) return summary;
    const auto [top, left, unused] = beads.front();
    long leftmost = left;
    // The first bead is topmost but need not be leftmost. Beads at (down, right) 0,10 and 10,0
    // have top 0 and leftmost 0, giving the shape "0,10;10,0;".
    for (const auto& bead : beads) leftmost = std::min(leftmost, std::get<1>(bead));
    for (const auto& [down, right, colour] : beads) {
        const std::string place = std::to_string(down - top) + "," + std::to_string(right - leftmost);
        summary.shape += place + ";";
        summary.picture += place + "=" + std::to_string(colour) + ";";
    }
    return summary;
}

std::string CheckPackGrows(const std::string& island, const PackEntry& pack,
                           const std::vector<PatternSummary>& patterns) {
    for (std::size_t i = 1; i < patterns.size(); ++i) {
        const PatternSummary& before = patterns[i - 1];
        const PatternSummary& after = patterns[i];
        // Going from 20 beads in 3 colours to 20 in 4 passes; going to 25 beads in 2 colours
        // fails, because more beads don't make up for a lost colour.
        const bool neverLess = after.beads >= before.beads && after.colours >= before.colours;
        const bool more = after.beads > before.beads || after.colours > before.colours;
        if (!neverLess || !more) {
            return island + " " + pack.name + ": " + after.name + " (" + std::to_string(after.beads) + " beads, " +
                   std::to_string(after.colours) + " colours) does not grow from " + before.name + " (" +
                   std::to_string(before.beads) + " beads, " + std::to_string(before.colours) + " colours)";
        }
    }
    return {};
}

std::string DistinctPatterns::Add(const PatternSummary& pattern) {
    std::map<std::string, std::string>& seen = pattern.greyScale ? greyShapes_ : pictures_;
    // emplace leaves an existing entry as it is, so the message names the first pattern that had
    // this signature.
    const auto [same, fresh] = seen.emplace(pattern.greyScale ? pattern.shape : pattern.picture, pattern.name);
    if (fresh) return {};
    return pattern.name + (pattern.greyScale ? ", a grey pattern, has the shape of " : " looks like ") + same->second;
}

}  // namespace kivo
