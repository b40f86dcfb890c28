/*
 * Produces everything needed for one pattern from its recipe: the configuration text, the preview,
 * the glow image if there is one, and the summary. Generate finds the board from the pattern's
 * name, has the recipe painted, and turns the colour of each peg into bead lists for the text and
 * the images. Board loads a peg layout on first use and keeps it, together with the peg keys that
 * the check of the written text needs.
 */
#include "tools/patterns/pattern_generator.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/io/files.h"
#include "game/builder/pattern_config.h"
#include "game/builder/peg_layout.h"
#include "tools/patterns/pattern_preview.h"
#include "tools/pegboards/board_pegs.h"

namespace kivo {
namespace {

// Room for the halo of glowing beads around a preview.
constexpr double kGlowMarginSpacings = 1.5;
constexpr double kGlowMarginPixels = 12;
// Without glowing beads the frame needs just this narrow margin and no extra pixels.
constexpr double kPlainMarginSpacings = 0.25;

}  // namespace

// The palette and the motifs are kept as references, so both must outlive the generator.
PatternGenerator::PatternGenerator(const BeadPalette& palette, const MotifLibrary& motifs, std::string svgFolder)
    : palette_(palette), motifs_(motifs), svgFolder_(std::move(svgFolder)) {}

Result<const BoardLattice*> PatternGenerator::Board(const std::string& board) {
    using Outcome = Result<const BoardLattice*>;
    // Failures are not stored, so a board that couldn't be read is tried again at the next call.
    if (const auto found = lattices_.find(board); found != lattices_.end()) return Outcome::Success(&found->second);
    const std::string file = board + ".svg";
    Result<std::string> svg = ReadAllText(svgFolder_ + "/" + file);
    if (!svg.Ok()) return Outcome::Failure("the board " + board + " has no peg layout: " + svg.error);
    const Result<PegLayout> layout = ReadPegLayout(file, svg.value, kBuilderScaleFactor);
    if (!layout.Ok()) return Outcome::Failure(layout.error);
    Result<BoardLattice> lattice = MakeBoardLattice(board, layout.value);
    if (!lattice.Ok()) return Outcome::Failure(lattice.error);
    // Stored under the file name with ".svg", not under the bare board name, because the written
    // text names its board that way and the check looks it up by that name.
    std::set<std::string>& keys = keys_[file];
    for (const LatticePeg& peg : lattice.value.pegs) keys.insert(peg.key);
    // The keys are copied above, before this move empties the lattice. The pointer handed out
    // stays valid as more boards are added, since a std::map doesn't move its elements.
    return Outcome::Success(&lattices_.emplace(board, std::move(lattice.value)).first->second);
}

Result<GeneratedPattern> PatternGenerator::Generate(const PatternRecipe& recipe) {
    using Outcome = Result<GeneratedPattern>;
    const std::string board = PatternBoard(recipe.name).value_or("");
    Result<const BoardLattice*> lattice = Board(board);
    if (!lattice.Ok()) return Outcome::Failure(recipe.name + ": " + lattice.error);
    Result<PegColours> colours = PaintPattern(recipe, *lattice.value, palette_, motifs_);
    // Passed on as it is: the painter's message already holds the line and the pattern's name.
    if (!colours.Ok()) return Outcome::Failure(colours.error);

    GeneratedPattern pattern;
    std::vector<PatternBead> beads;
    std::vector<PreviewBead> previewBeads;
    std::vector<PreviewBead> glowingBeads;
    std::vector<bool> used(static_cast<std::size_t>(palette_.size()), false);
    for (std::size_t i = 0; i < colours.value.size(); ++i) {
        const int index = colours.value[i];
        if (index == BeadPalette::kNone) continue;
        const PaletteColour& colour = palette_[index];
        // Colours and pegs run in parallel: entry i of one belongs to entry i of the other.
        const LatticePeg& peg = lattice.value->pegs[i];
        beads.push_back({peg.key, colour.color});
        previewBeads.push_back({peg.position, colour.color});
        if (colour.fluorescent) glowingBeads.push_back({peg.position, colour.color});
        used[static_cast<std::size_t>(index)] = true;
    }
    // The palette offers a pattern's own colours first, in this order: the palette's own.
    std::vector<Color32> usedColours;
    // Walking the palette instead of the beads lists each used colour once and in a fixed order,
    // wherever its beads lie.
    for (int index = 0; index < palette_.size(); ++index) {
        if (used[static_cast<std::size_t>(index)]) usedColours.push_back(palette_[index].color);
    }
    pattern.text = WritePatternConfig(board + ".svg", usedColours, beads);
    const std::vector<std::string> faults = CheckKeysArePegs(recipe.name, pattern.text, keys_);
    if (!faults.empty()) return Outcome::Failure(faults.front());

    pattern.fluorescent = !glowingBeads.empty();
    // Built from all beads, not only the glowing ones, and shared by both images so that the glow
    // lines up with the preview.
    const PreviewFrame frame(previewBeads, lattice.value->spacing,
                             pattern.fluorescent ? kGlowMarginSpacings : kPlainMarginSpacings,
                             pattern.fluorescent ? kGlowMarginPixels : 0);
    pattern.preview = DrawBeads(previewBeads, frame);
    if (pattern.fluorescent) pattern.glow = DrawGlow(glowingBeads, frame);
    pattern.summary = Summarise(recipe, *lattice.value, colours.value);
    return Outcome::Success(std::move(pattern));
}

}  // namespace kivo
