/*
 * Turns the text of a motif file into a grid of palette indices, or into a failure that names the
 * place of the fault. One pass over the lines runs in two states: legend lines fill a map from
 * character to colour until the line "grid", and later lines are rows looked up in that map. Size
 * and border are judged once the whole grid is read, as they depend on its last row.
 */
#include "tools/patterns/motif.h"

#include <map>

#include "tools/patterns/source_lines.h"

namespace kivo {
namespace {

constexpr char kEmpty = '.';
constexpr int kLargestMotif = 64;

bool RowEmpty(const Motif& motif, int row) {
    for (int column = 0; column < motif.width; ++column) {
        if (motif.At(column, row) != BeadPalette::kNone) return false;
    }
    return true;
}

bool ColumnEmpty(const Motif& motif, int column) {
    for (int row = 0; row < motif.height; ++row) {
        if (motif.At(column, row) != BeadPalette::kNone) return false;
    }
    return true;
}

}  // namespace

Result<Motif> ParseMotif(std::string_view name, std::string_view text, const BeadPalette& palette) {
    using Outcome = Result<Motif>;
    const std::string source = std::string(name) + ".motif";
    Motif motif;
    motif.name = std::string(name);
    std::map<char, int> legend;
    bool inGrid = false;
    for (const SourceLine& line : SourceLines(text)) {
        const std::string where = source + " line " + std::to_string(line.number) + ": ";
        if (!inGrid) {
            if (line.words.size() == 1 && line.words[0] == "grid") {
                inGrid = true;
                continue;
            }
            // '.' is refused as a legend character because it already stands for a place without a
            // bead.
            if (line.words.size() != 2 || line.words[0].size() != 1 || line.words[0][0] == kEmpty) {
                return Outcome::Failure(where + "a legend line is one character and a colour, before \"grid\"");
            }
            const int colour = palette.Find(line.words[1]);
            if (colour == BeadPalette::kNone) {
                return Outcome::Failure(where + "\"" + line.words[1] + "\" is not a palette colour");
            }
            if (!legend.emplace(line.words[0][0], colour).second) {
                return Outcome::Failure(where + "'" + line.words[0] + "' is in the legend twice");
            }
            continue;
        }
        const std::string& row = line.words[0];
        if (line.words.size() != 1) return Outcome::Failure(where + "a grid row is one word");
        // The first row sets the width for the rest. Equal rows keep the index in Motif::At right:
        // with width 5, column 2 of row 1 is cell 7.
        if (motif.height == 0) motif.width = static_cast<int>(row.size());
        if (static_cast<int>(row.size()) != motif.width) {
            return Outcome::Failure(where + "every row has the width of the first, " + std::to_string(motif.width));
        }
        for (const char cell : row) {
            if (cell == kEmpty) {
                motif.cells.push_back(BeadPalette::kNone);
                continue;
            }
            const auto colour = legend.find(cell);
            if (colour == legend.end())
                return Outcome::Failure(where + "'" + std::string(1, cell) + "' is not in the legend");
            motif.cells.push_back(colour->second);
        }
        // Counted only after the row's cells are stored, so height is still 0 while the first row
        // is read.
        ++motif.height;
    }
    // Must come before the border check, which reads row 0 and row height - 1.
    if (motif.height == 0) return Outcome::Failure(source + ": the motif has no grid");
    if (motif.width > kLargestMotif || motif.height > kLargestMotif) {
        return Outcome::Failure(source + ": a motif is at most " + std::to_string(kLargestMotif) + " cells each way");
    }
    if (RowEmpty(motif, 0) || RowEmpty(motif, motif.height - 1) || ColumnEmpty(motif, 0) ||
        ColumnEmpty(motif, motif.width - 1)) {
        return Outcome::Failure(source + ": an empty border row or column would put the motif off centre");
    }
    return Outcome::Success(std::move(motif));
}

}  // namespace kivo
