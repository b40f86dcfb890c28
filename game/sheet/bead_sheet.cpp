/*
 * Builds a sheet's legend and names its colours. SheetLegend counts the beads by exact colour,
 * names a colour when it first turns up, sorts the rows by palette position and then numbers them.
 * Colour is the key that ties a bead to its row.
 */
#include "game/sheet/bead_sheet.h"

#include <algorithm>
#include <cstdio>

#include "game/builder/palette_content.h"
#include "game/light/bead_materials.h"

namespace kivo {
namespace {

// Position in the full palette (standard colours, then fluorescent), or -1. Alpha counts: the
// builder never makes a bead of a palette colour with another alpha.
int PaletteIndex(Color32 color) {
    const std::vector<Color32> palette = PaletteColours();
    const auto found = std::find(palette.begin(), palette.end(), color);
    return found == palette.end() ? -1 : static_cast<int>(found - palette.begin());
}

}  // namespace

bool IsFluorescentBeadColour(Color32 color) {
    return std::any_of(kFluorescentBeadColours.begin(), kFluorescentBeadColours.end(),
                       [color](const FluorescentBeadColour& f) { return f.color == color; });
}

std::string BeadColourName(Color32 color) {
    for (const PaletteColour& standard : kStandardBeadColours) {
        if (standard.color == color) return standard.name;
    }
    for (const FluorescentBeadColour& fluorescent : kFluorescentBeadColours) {
        if (fluorescent.color != color) continue;
        std::string name = fluorescent.name;
        // tolower is undefined for a negative char, hence the cast to unsigned first.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return "fluorescent " + name;
    }
    // Eight characters: the hash, six digits and the closing zero; alpha is left out of the name.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", color.r, color.g, color.b);
    return hex;
}

std::vector<LegendEntry> SheetLegend(const BeadSheet& sheet) {
    std::vector<LegendEntry> legend;
    if (sheet.colouringIn) return legend;
    for (const SheetBead& bead : sheet.beads) {
        auto entry = std::find_if(legend.begin(), legend.end(), [&](const LegendEntry& e) { return e.color == bead.color; });
        if (entry == legend.end()) {
            legend.push_back({bead.color, BeadColourName(bead.color), 0, 0, IsFluorescentBeadColour(bead.color)});
            // push_back may move the rows, so the iterator is taken anew.
            entry = legend.end() - 1;
        }
        ++entry->count;
    }
    // Palette colours in palette order, so a colour keeps its place from sheet to sheet.
    std::stable_sort(legend.begin(), legend.end(), [](const LegendEntry& a, const LegendEntry& b) {
        const int ia = PaletteIndex(a.color);
        const int ib = PaletteIndex(b.color);
        // With one colour in the palette and one not, the palette's goes first: 3 against -1 gives
        // true. Two outside it compare equal, and the stable sort leaves them in order of first
        // use.
        if ((ia < 0) != (ib < 0)) return ib < 0;
        return ia >= 0 && ia < ib;
    });
    // Numbered after sorting, so a symbol equals its row's index.
    for (std::size_t i = 0; i < legend.size(); ++i) legend[i].symbol = static_cast<int>(i);
    return legend;
}

}  // namespace kivo
