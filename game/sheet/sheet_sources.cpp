/*
 * Gathers what a bead sheet is drawn from: boards, patterns and finished pieces. A board joins two
 * sources, the pegs of an SVG layout and the outline and centre of the back plate that shares its
 * stem in the catalog. A pattern is then laid on the one board it is given, while a piece is tried
 * against a list of boards until the smallest fit is known. Layouts and patterns that cannot be
 * read are logged and come back as none; a missing plate only leaves the board without outline.
 */
#include "game/sheet/sheet_sources.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/math/rotation.h"
#include "game/builder/back_plate.h"
#include "game/builder/peg_layout.h"
#include "game/builder/position_key.h"

namespace kivo {
namespace {

// A bead of a piece sits on a peg when it is within this part of a spacing of it: pieces are
// stored turned by the plate's half degree, which moves a bead at a large board's edge by about
// a quarter spacing.
constexpr float kOnPegTolerance = 0.4f * kSheetPegSpacing;

std::vector<Vec2> PlateOutlineOnBoard(const BackPlateData& plate) {
    // The plate hangs under the half-turned board: board (x, y) is world (−x, −y).
    const Quat turn = Euler(plate.plateRot);
    std::vector<Vec2> outline;
    outline.reserve(plate.outline.size());
    for (const Vec2& point : plate.outline) {
        // The outline is flat, so each point is lifted to z = 0, turned and only then shifted by
        // the plate's position. A world point (3, −2) ends up at board (−3, 2).
        const Vec3 world = plate.platePos + turn * Vec3(point, 0.0f);
        outline.emplace_back(-world.x, -world.y);
    }
    return outline;
}

// Gives none without logging, because the caller can go on with the pegs alone.
std::optional<BackPlateData> ReadPlate(const AssetCatalog& catalog, std::string_view board) {
    Result<std::string> json = catalog.ReadTextNow("Pegboards/" + std::string(board));
    if (!json.Ok()) return std::nullopt;
    Result<BackPlateData> plate = ReadBackPlate(board, json.value);
    if (!plate.Ok()) return std::nullopt;
    return plate.value;
}

// The index of the peg within reach of the point, or -1.
int PegNear(const std::vector<Vec2>& pegs, Vec2 point) {
    int best = -1;
    // Distances are compared squared, so starting at the squared tolerance rules out every peg
    // beyond reach without a square root.
    float bestDistance = kOnPegTolerance * kOnPegTolerance;
    for (std::size_t i = 0; i < pegs.size(); ++i) {
        const Vec2 d = pegs[i] - point;
        const float distance = d.x * d.x + d.y * d.y;
        // A peg exactly at the tolerance still counts, and of two equally near pegs the later one
        // wins.
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// A piece file keeps a bead at board offset (dx, dy) from the plate's centre c as c + (dy, dx).
Vec2 PieceBeadOnBoard(const SerializableVector3& stored, Vec2 centre) {
    // With the centre at (1, 2), a stored (5, 3) has dy = 5 − 1 = 4 and dx = 3 − 2 = 1, which
    // gives board (2, 6).
    return centre + Vec2(stored.y - centre.y, stored.x - centre.x);
}

// The beads on the board's pegs, or none when a bead has no peg of its own there.
std::optional<std::vector<SheetBead>> BeadsOnBoard(const SimpleData& piece, const SheetBoard& board) {
    // Colours are looked up by the position's index below, so the two lists must be equally long.
    if (piece.colors.size() != piece.pos.size()) return std::nullopt;
    std::vector<SheetBead> beads;
    std::vector<bool> taken(board.pegs.size(), false);
    for (std::size_t i = 0; i < piece.pos.size(); ++i) {
        const int peg = PegNear(board.pegs, PieceBeadOnBoard(piece.pos[i], board.centre));
        // Two beads landing on one peg mean the pegs are too coarse for this piece or lie
        // elsewhere, so the whole board is refused.
        if (peg < 0 || taken[static_cast<std::size_t>(peg)]) return std::nullopt;
        taken[static_cast<std::size_t>(peg)] = true;
        // The bead takes the peg's own position, which drops the small turn in the stored one.
        beads.push_back({board.pegs[static_cast<std::size_t>(peg)], piece.colors[i].C32()});
    }
    return beads;
}

}  // namespace

std::optional<SheetBoard> ReadSheetBoard(const AssetCatalog& catalog, std::string_view boardFile, float scaleFactor) {
    Result<std::string> text = ReadStoredText(StreamingAssetsPath() + "/SVG/" + std::string(boardFile), kMaxPegLayoutBytes);
    // A failed read is carried on as a failed layout, so both kinds of error are logged in one
    // place.
    Result<PegLayout> layout = text.Ok() ? ReadPegLayout(boardFile, text.value, scaleFactor)
                                         : Result<PegLayout>::Failure(text.error);
    if (!layout.Ok()) {
        Log::Error("Failed to load file. Reason: " + layout.error);
        return std::nullopt;
    }
    // The empty outline and zero centre stay in place when no plate is found.
    SheetBoard board{std::string(boardFile), std::move(layout.value.pegs), {}, Vec2(0.0f)};
    const std::string name = std::filesystem::path(boardFile).stem().string();
    if (const std::optional<BackPlateData> plate = ReadPlate(catalog, name)) {
        board.outline = PlateOutlineOnBoard(*plate);
        // Negated for the same half turn as the outline, so that centre and edge share the pegs'
        // frame.
        board.centre = Vec2(-plate->platePos.x, -plate->platePos.y);
    }
    return board;
}

// A layout that fails is left out and the others are still read; a folder that cannot be listed
// gives an empty list.
std::vector<SheetBoard> ReadAllSheetBoards(const AssetCatalog& catalog, float scaleFactor) {
    std::vector<SheetBoard> boards;
    Result<std::vector<std::string>> files = ListFiles(StreamingAssetsPath() + "/SVG", "*.svg");
    if (!files.Ok()) {
        Log::Error("Failed to load file. Reason: " + files.error);
        return boards;
    }
    for (const std::string& file : files.value) {
        // Only the bare file name goes on, since ReadSheetBoard puts the folder in front itself.
        const std::string name = std::filesystem::path(file).filename().string();
        if (std::optional<SheetBoard> board = ReadSheetBoard(catalog, name, scaleFactor)) {
            boards.push_back(std::move(*board));
        }
    }
    return boards;
}

BeadSheet SheetFromPattern(const PatternConfig& pattern, const SheetBoard& board, bool grayscale) {
    BeadSheet sheet{board.pegs, board.outline, {}, grayscale};
    for (const PatternBead& bead : pattern.beads) {
        const std::optional<Vec2> position = ParsePositionKey(bead.key);
        // A bead whose key does not parse is dropped silently. The others keep the position from
        // their key and are not matched to the board's pegs.
        if (position) sheet.beads.push_back({*position, bead.color});
    }
    return sheet;
}

BeadSheet SheetFromPiece(const SimpleData& piece, std::span<const SheetBoard> boards) {
    const SheetBoard* chosen = nullptr;
    std::vector<SheetBead> chosenBeads;
    for (const SheetBoard& board : boards) {
        // Without a plate the centre is only the zero default, so piece offsets could not be
        // resolved about it. Skipping boards that are no smaller than the chosen one saves the
        // matching and keeps the earlier of equals: if boards of 300, 178 and 178 pegs all fit,
        // the second is taken.
        if (board.outline.empty() || (chosen != nullptr && board.pegs.size() >= chosen->pegs.size())) continue;
        if (std::optional<std::vector<SheetBead>> beads = BeadsOnBoard(piece, board)) {
            chosen = &board;
            chosenBeads = std::move(*beads);
        }
    }
    if (chosen != nullptr) return {chosen->pegs, chosen->outline, std::move(chosenBeads), false};

    BeadSheet sheet;
    for (std::size_t i = 0; i < piece.pos.size() && i < piece.colors.size(); ++i) {
        // No centre is known here, so the axes are swapped about the origin; that shifts the piece
        // as a whole but keeps its shape.
        const Vec2 position(piece.pos[i].y, piece.pos[i].x);
        sheet.pegs.push_back(position);
        sheet.beads.push_back({position, piece.colors[i].C32()});
    }
    return sheet;
}

std::optional<PatternConfig> ReadPatternNow(const AssetCatalog& catalog, std::string_view patternName) {
    Result<std::string> text = catalog.ReadTextNow("Patterns/" + std::string(patternName));
    Result<PatternConfig> pattern = text.Ok() ? ReadPatternConfig(patternName, text.value)
                                              : Result<PatternConfig>::Failure(text.error);
    if (!pattern.Ok()) {
        Log::Error("Failed to load file. Reason: " + pattern.error);
        return std::nullopt;
    }
    return std::move(pattern.value);
}

}  // namespace kivo
