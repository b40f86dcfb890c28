#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/math/types.h"
#include "game/builder/pattern_config.h"
#include "game/finishing/simple_data.h"
#include "game/sheet/bead_sheet.h"

namespace kivo {

// One pegboard as a sheet draws it, in the builder's board frame.
struct SheetBoard {
    std::string name;  // "stjerne.svg"
    std::vector<Vec2> pegs;
    std::vector<Vec2> outline;  // the back plate's edge; empty when the plate could not be read
    Vec2 centre{0.0f};          // the plate's origin, about which a piece file stores its beads
};

// The board of that SVG layout file from the streaming assets, with its back plate from the
// catalog ("Pegboards/<name>"); scaleFactor turns SVG units into board units. Logged and none
// when the layout cannot be read.
std::optional<SheetBoard> ReadSheetBoard(const AssetCatalog& catalog, std::string_view boardFile, float scaleFactor);
// Every board layout of the streaming assets' "SVG" folder.
std::vector<SheetBoard> ReadAllSheetBoards(const AssetCatalog& catalog, float scaleFactor);

// A pattern on its board: coloured beads, or the shape alone for a grayscale pattern.
BeadSheet SheetFromPattern(const PatternConfig& pattern, const SheetBoard& board, bool grayscale);

// A finished piece on the smallest of the boards whose pegs carry every bead (a piece file does
// not name its board); on none of them, the beads alone as a board of their own.
BeadSheet SheetFromPiece(const SimpleData& piece, std::span<const SheetBoard> boards);

// The pattern text at "Patterns/<name>" of the catalog, read now; logged and none when missing
// or malformed.
std::optional<PatternConfig> ReadPatternNow(const AssetCatalog& catalog, std::string_view patternName);

}  // namespace kivo
