#include "tools/patterns/pattern_painter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>

namespace kivo {
namespace {

using Outcome = Result<PegColours>;

// Rounds down, also below zero.
int FloorDiv(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

// The cell of `cells` centred on the board that holds a peg at this doubled offset from the centre.
// Where the counts of cells and pegs differ in parity the peg lies on a cell boundary and counts
// to the cell on its right or below: the picture sits half a peg up and left of the centre.
int CellOf(int halfOffset, int cells) { return FloorDiv(halfOffset + cells, 2); }

// Scrambles a number so that neighbouring mosaic cells get unrelated colours. The result depends
// on the input alone, so a seed gives the same mosaic on every run; changing a constant or a shift
// would change the mosaics already made. Overflow is intended and well defined for unsigned
// numbers.
std::uint64_t Mix(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// Angle from the top of the screen, clockwise, in [0, 2π).
double AngleFromTop(const LatticePeg& peg) {
    // down grows towards the bottom, hence the minus sign. A peg straight to the right gives π/2;
    // one straight to the left gives -π/2, which the next line turns into 3π/2.
    const double angle = std::atan2(peg.right, -peg.down);
    return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

// A stream writes 2 as "2", where std::to_string would write "2.000000" into the error messages.
std::string Text(double number) {
    std::ostringstream text;
    text << number;
    return text.str();
}

double Radius(const LatticePeg& peg) { return std::hypot(peg.right, peg.down); }

// Made for a single Paint call, which moves the colours out. colours_ has one entry per peg in the
// order of lattice.pegs and starts without beads. The recipe, lattice, palette and motifs are held
// by reference and must outlive the painter.
class Painter {
public:
    Painter(const PatternRecipe& recipe, const BoardLattice& lattice, const BeadPalette& palette,
            const MotifLibrary& motifs)
        : recipe_(recipe),
          lattice_(lattice),
          palette_(palette),
          motifs_(motifs),
          colours_(lattice.pegs.size(), BeadPalette::kNone) {}

    Outcome Paint() {
        Design();
        // PaintMotif alone reads the scale, so with another design it would be dropped without
        // notice.
        if (recipe_.scale != 1 && recipe_.design[0] != "motif") Fail("scale is for motifs");
        Changes();
        // Checked after the changes, since a fill can still put beads on a board that the design
        // left empty.
        if (error_.empty() &&
            std::all_of(colours_.begin(), colours_.end(), [](int c) { return c == BeadPalette::kNone; })) {
            Fail("the design leaves the board " + lattice_.board + " empty");
        }
        if (!error_.empty())
            return Outcome::Failure("line " + std::to_string(recipe_.line) + ": " + recipe_.name + ": " + error_);
        return Outcome::Success(std::move(colours_));
    }

private:
    void Fail(const std::string& message) {
        if (error_.empty()) error_ = message;
    }

    // Index 0 is the design word, so arguments count from 1. A missing one gives an empty text,
    // which lets the caller carry on to its error check.
    const std::string& Argument(std::size_t i) {
        static const std::string kMissing;
        if (i >= recipe_.design.size()) {
            Fail(recipe_.design[0] + " needs more arguments");
            return kMissing;
        }
        return recipe_.design[i];
    }

    double Number(std::size_t i, double low, double high) {
        const std::string& word = Argument(i);
        double value = 0;
        // The number must use up the whole word, so "5x" is refused.
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) {
            Fail(recipe_.design[0] + ": \"" + word + "\" is not a number from " + Text(low) + " to " + Text(high));
            return low;
        }
        return value;
    }

    int Whole(std::size_t i, int low, int high) {
        const double value = Number(i, low, high);
        // 2.5 is reported here but still returned as 2; callers must look at error_ before using
        // the value.
        if (value != std::floor(value)) Fail(recipe_.design[0] + ": \"" + Argument(i) + "\" is not a whole number");
        return static_cast<int>(value);
    }

    // kNone comes back both for an allowed "none" and for an unknown name. Only error_ tells the
    // two apart.
    int Colour(const std::string& name, bool gapAllowed = false) {
        if (gapAllowed && name == "none") return BeadPalette::kNone;
        const int colour = palette_.Find(name);
        if (colour == BeadPalette::kNone && error_.empty()) Fail("\"" + name + "\" is not a palette colour");
        return colour;
    }

    // "none" is allowed in these lists and leaves its places empty: rings in "red none blue" have
    // a gap between the red and the blue.
    std::vector<int> ColoursFrom(std::size_t first) {
        std::vector<int> colours;
        for (std::size_t i = first; i < recipe_.design.size(); ++i) colours.push_back(Colour(recipe_.design[i], true));
        if (colours.empty()) Fail(recipe_.design[0] + " needs at least one colour");
        return colours;
    }

    void Expect(std::size_t lowest, std::size_t highest) {
        // The design word itself isn't counted: "flower 6 5 red blue" has five words and four
        // arguments.
        const std::size_t given = recipe_.design.size() - 1;
        if (given < lowest || given > highest) {
            Fail(recipe_.design[0] + " takes " + std::to_string(lowest) +
                 (lowest == highest ? "" : " to " + std::to_string(highest)) + " arguments, not " +
                 std::to_string(given));
        }
    }

    void Design() {
        const std::string& design = recipe_.design[0];
        if (design == "motif") return PaintMotif();
        if (design == "mosaic") return PaintMosaic();
        if (design == "flower") return PaintFlower();
        if (design == "star") return PaintStar();
        if (design == "rings") return PaintRings();
        if (design == "stripes") return PaintStripes();
        if (design == "solid") return PaintSolid();
        Fail("\"" + design + "\" is not a design");
    }

    void PaintMotif() {
        Expect(1, 1);
        // Has to come before the lookup, which reads the argument directly.
        if (!error_.empty()) return;
        const auto found = motifs_.find(recipe_.design[1]);
        if (found == motifs_.end()) return Fail("there is no motif \"" + recipe_.design[1] + "\"");
        const Motif& motif = found->second;
        const int scale = recipe_.scale;
        // Goes through the pegs, not the cells, so parts of a motif that reach past the board are
        // cut off.
        for (std::size_t i = 0; i < lattice_.pegs.size(); ++i) {
            const LatticePeg& peg = lattice_.pegs[i];
            // With 5 cells, offset 0 gives cell 2, the middle, and -4 gives cell 0. Offset -6
            // gives -1, which is outside; rounding towards zero would make it 0 and draw the first
            // column twice.
            const int column = CellOf(peg.halfColumns, motif.width * scale);
            const int row = CellOf(peg.halfRows, motif.height * scale);
            if (column < 0 || row < 0 || column >= motif.width * scale || row >= motif.height * scale) continue;
            // Dividing by the scale maps a block of pegs to one cell: at scale 2, columns 4 and 5
            // both read cell 2.
            colours_[i] = motif.At(column / scale, row / scale);
        }
    }

    void PaintMosaic() {
        // The number of colours is open, so Expect serves only to report a line that is too short;
        // with fewer than three arguments it is sure to fail.
        if (recipe_.design.size() < 4) return Expect(3, 3);
        const auto seed = static_cast<std::uint64_t>(Whole(1, 0, 1000000000));
        const int block = Whole(2, 1, 8);
        const std::vector<int> colours = ColoursFrom(3);
        if (!error_.empty()) return;
        for (std::size_t i = 0; i < lattice_.pegs.size(); ++i) {
            const LatticePeg& peg = lattice_.pegs[i];
            // abs makes left and right alike, and the next line does so for top and bottom.
            // Offsets are doubled, so a block of 2 pegs spans 4: offsets 6 and -6 both fall in
            // block 1.
            const auto a = static_cast<std::uint64_t>(std::abs(peg.halfColumns) / (2 * block));
            const auto b = static_cast<std::uint64_t>(std::abs(peg.halfRows) / (2 * block));
            // Taking the larger and the smaller block number gives (1, 3) and (3, 1) the same
            // cell, which mirrors the mosaic along its diagonals as well.
            const std::uint64_t cell = Mix(seed * 1000003u + std::max(a, b) * 1009u + std::min(a, b));
            colours_[i] = colours[cell % colours.size()];
        }
    }

    void PaintFlower() {
        Expect(4, 5);
        const int petals = Whole(1, 3, 12);
        const double radius = Number(2, 2, 20);
        const int centre = Colour(Argument(3));
        const int petal = Colour(Argument(4));
        const int otherPetal = recipe_.design.size() > 5 ? Colour(recipe_.design[5]) : petal;
        if (!error_.empty()) return;
        for (std::size_t i = 0; i < lattice_.pegs.size(); ++i) {
            const double r = Radius(lattice_.pegs[i]);
            const double angle = AngleFromTop(lattice_.pegs[i]);
            // The outline swings between the full radius at a petal's tip and 0.45 of it between
            // petals. With 6 petals the cosine is 1 in size at 0° and 60°, and 0 at 30°.
            const double edge = radius * (0.45 + 0.55 * std::abs(std::cos(petals * angle / 2)));
            // Tested first, so the centre covers the inner ends of the petals.
            if (r <= radius * 0.32) {
                colours_[i] = centre;
            } else if (r <= edge + 0.25) {
                // Rounds to the nearest petal. With 6 petals, 350° gives 5.83, which rounds to 6;
                // the remainder brings it back to petal 0, whose left half it is.
                const int index = static_cast<int>(std::lround(angle * petals / (2 * std::numbers::pi))) % petals;
                // Colours alternate around the flower. With an odd number of petals the last and
                // the first are neighbours of the same colour.
                colours_[i] = index % 2 == 0 ? petal : otherPetal;
            }
        }
    }

    // Whether a point lies inside a star of the given outer radius pointing up.
    static bool InStar(double right, double down, int points, double outer) {
        const double inner = outer * 0.5;
        bool inside = false;
        const int corners = 2 * points;
        for (int k = 0, previous = corners - 1; k < corners; previous = k++) {
            // Corners alternate between tips and notches, and corner 0 points straight up.
            const auto corner = [&](int index) {
                const double angle = index * std::numbers::pi / points;
                const double r = index % 2 == 0 ? outer : inner;
                return glm::dvec2(r * std::sin(angle), -r * std::cos(angle));
            };
            const glm::dvec2 a = corner(k);
            const glm::dvec2 b = corner(previous);
            // Counts how many edges a ray to the right crosses; an odd number means inside. The
            // first comparison also makes sure that a.y and b.y differ, so the division is never
            // by zero.
            if ((a.y > down) != (b.y > down) && right < (b.x - a.x) * (down - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    }

    void PaintStar() {
        Expect(3, 4);
        const int points = Whole(1, 3, 12);
        const double radius = Number(2, 2, 20);
        const int colour = Colour(Argument(3));
        // Without a fourth argument the inner star takes the main colour and can't be told apart.
        const int middle = recipe_.design.size() > 4 ? Colour(recipe_.design[4]) : colour;
        if (!error_.empty()) return;
        for (std::size_t i = 0; i < lattice_.pegs.size(); ++i) {
            const LatticePeg& peg = lattice_.pegs[i];
            // A little beyond the outline, so beads on the edge count in.
            if (InStar(peg.right, peg.down, points, radius * 0.5 + 0.3))
                colours_[i] = middle;
            else if (InStar(peg.right, peg.down, points, radius + 0.3))
                colours_[i] = colour;
        }
    }

    void PaintRings() {
        if (recipe_.design.size() < 3) return Expect(2, 2);
        const double width = Number(1, 1, 10);
        const std::vector<int> colours = ColoursFrom(2);
        if (!error_.empty()) return;
        for (std::size_t i = 0; i < lattice_.pegs.size(); ++i) {
            // The half spacing makes ring 0 a disc around the centre that ends half a spacing
            // early: at width 1 it takes radii below 0.5, and ring 1 those from 0.5 to below 1.5.
            const auto ring = static_cast<std::size_t>(std::floor((Radius(lattice_.pegs[i]) + 0.5) / width));
            // Colours don't repeat here, so pegs beyond the last ring stay empty.
            if (ring < colours.size()) colours_[i] = colours[ring];
        }
    }

    void PaintStripes() {
        if (recipe_.design.size() < 3) return Expect(2, 2);
        const int width = Whole(1, 1, 10);
        const std::vector<int> colours = ColoursFrom(2);
        if (!error_.empty()) return;
        // Rows count from the first peg, which must therefore lie in the top row; a peg above it
        // would get a negative row.
        const int top = lattice_.pegs.front().halfRows;
        for (std::size_t i = 0; i < lattice_.pegs.size(); ++i) {
            const int row = (lattice_.pegs[i].halfRows - top) / 2;
            // Colours repeat down the board: with width 2 and three colours, rows 0 and 1 have the
            // first colour and so do rows 6 and 7.
            colours_[i] = colours[static_cast<std::size_t>(row / width) % colours.size()];
        }
    }

    void PaintSolid() {
        Expect(1, 1);
        const int colour = Colour(Argument(1));
        if (error_.empty()) std::fill(colours_.begin(), colours_.end(), colour);
    }

    void Changes() {
        if (!error_.empty()) return;
        // Each pair works on the result of the one before: red to blue and then blue to green
        // turns red beads green too. An unknown colour yields kNone here, but its error makes
        // Paint drop the colours.
        for (const auto& [from, to] : recipe_.recolours) {
            const int source = Colour(from);
            const int target = Colour(to);
            std::replace(colours_.begin(), colours_.end(), source, target);
        }
        if (!recipe_.mono.empty()) {
            const int colour = Colour(recipe_.mono);
            // Empty pegs stay empty, so the shape is kept.
            for (int& c : colours_) c = c == BeadPalette::kNone ? c : colour;
        }
        // Outlining comes before filling because it looks for empty neighbours; on a filled board
        // just the board's edge would be outlined.
        if (!recipe_.outline.empty()) Outline(Colour(recipe_.outline));
        if (!recipe_.fill.empty())
            std::replace(colours_.begin(), colours_.end(), BeadPalette::kNone, Colour(recipe_.fill));
        if (!recipe_.frame.empty()) {
            const int colour = Colour(recipe_.frame);
            for (std::size_t i = 0; i < colours_.size(); ++i) {
                // Covers whatever is there, empty pegs included. A width of 2 takes the pegs at a
                // distance below 2.
                if (lattice_.edgeDistance[i] < recipe_.frameWidth) colours_[i] = colour;
            }
        }
    }

    // Recolours beads that are already there and adds none, so the picture keeps its size and a
    // line one bead wide becomes all outline.
    void Outline(int colour) {
        const PegColours before = colours_;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] == BeadPalette::kNone) continue;
            bool edge = lattice_.OnEdge(i);
            for (const std::size_t neighbour : lattice_.neighbours[i])
                edge = edge || before[neighbour] == BeadPalette::kNone;
            if (edge) colours_[i] = colour;
        }
    }

    const PatternRecipe& recipe_;
    const BoardLattice& lattice_;
    const BeadPalette& palette_;
    const MotifLibrary& motifs_;
    PegColours colours_;
    std::string error_;
};

}  // namespace

Result<PegColours> PaintPattern(const PatternRecipe& recipe, const BoardLattice& lattice, const BeadPalette& palette,
                                  const MotifLibrary& motifs) {
    return Painter(recipe, lattice, palette, motifs).Paint();
}

}  // namespace kivo
