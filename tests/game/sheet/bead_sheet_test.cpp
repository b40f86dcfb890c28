/*
 * Checks how a bead sheet is put together: the legend that counts its colours, and the pegs and
 * beads worked out from a stored piece. The legend follows palette order and numbers its marks by
 * position. A piece is matched against known boards, the smallest that fits is taken, and its
 * beads move onto that board's pegs; if none fits, the beads themselves serve as the pegs.
 */
#include "game/sheet/bead_sheet.h"

#include <gtest/gtest.h>

#include "game/builder/palette_content.h"
#include "game/light/bead_materials.h"
#include "game/sheet/sheet_sources.h"

namespace kivo {
namespace {

constexpr Color32 kRed{222, 34, 38, 255};
constexpr Color32 kWhite{250, 250, 247, 255};
// Not a palette colour, so the legend names it by its hexadecimal value, #010203, and lists it
// last.
constexpr Color32 kOdd{1, 2, 3, 255};
const Color32 kGlowGreen = kFluorescentBeadColours[0].color;

BeadSheet SheetOf(std::initializer_list<Color32> colours) {
    BeadSheet sheet;
    float x = 0.0f;
    // Moves x before using it, so the first bead lies one spacing from the origin. The beads only
    // need a place; the legend tests look at colours.
    for (const Color32 colour : colours) sheet.beads.push_back({Vec2(x += kSheetPegSpacing, 0.0f), colour});
    return sheet;
}

TEST(SheetLegendTest, CountsEveryColourInPaletteOrderWithItsNameAndAMarkOfItsOwn) {
    // The odd colour comes first on the sheet and last in the legend, so the order cannot come
    // from the sheet.
    const std::vector<LegendEntry> legend = SheetLegend(SheetOf({kOdd, kRed, kGlowGreen, kRed, kWhite, kRed, kOdd}));
    ASSERT_EQ(legend.size(), 4u);
    const std::vector<std::tuple<Color32, std::string, int, bool>> expected{
        {kWhite, "white", 1, false},
        {kRed, "red", 3, false},
        {kGlowGreen, "fluorescent green", 1, true},
        {kOdd, "#010203", 2, false},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [colour, name, count, fluorescent] = expected[i];
        EXPECT_EQ(legend[i].color, colour) << i;
        EXPECT_EQ(legend[i].name, name) << i;
        EXPECT_EQ(legend[i].count, count) << i;
        EXPECT_EQ(legend[i].fluorescent, fluorescent) << i;
        // Marks are numbered within the legend and not within the palette, so a sheet with four
        // colours uses marks 0 to 3.
        EXPECT_EQ(legend[i].symbol, static_cast<int>(i)) << i;
    }
}

TEST(SheetLegendTest, EveryPaletteColourOnOneSheetHasANameAndAMarkOfItsOwn) {
    BeadSheet sheet;
    for (const Color32 colour : PaletteColours()) sheet.beads.push_back({Vec2(0.0f), colour});
    const std::vector<LegendEntry> legend = SheetLegend(sheet);
    ASSERT_EQ(legend.size(), PaletteColours().size());
    std::set<int> symbols;
    std::set<std::string> names;
    for (const LegendEntry& entry : legend) {
        symbols.insert(entry.symbol);
        names.insert(entry.name);
        // A leading # would mean that a palette colour has no name and fell back to its value.
        EXPECT_NE(entry.name.front(), '#') << entry.name;
    }
    EXPECT_EQ(symbols.size(), legend.size());
    EXPECT_EQ(names.size(), legend.size());
}

TEST(SheetLegendTest, AColouringInSheetHasNoColours) {
    BeadSheet sheet = SheetOf({kRed, kWhite});
    sheet.colouringIn = true;
    EXPECT_TRUE(SheetLegend(sheet).empty());
}

// Two boards about one centre: a row of three pegs and a row of five. A piece keeps a bead at
// offset (dx, dy) from the centre c as c + (dy, dx), turned a little with the plate.
std::vector<SheetBoard> TwoBoards() {
    const Vec2 centre(3.0f, 4.0f);
    SheetBoard small{"small.svg", {}, {centre + Vec2(-0.1f, -0.1f), centre + Vec2(0.1f, 0.1f)}, centre};
    SheetBoard large{"large.svg", {}, {centre + Vec2(-0.2f, -0.2f), centre + Vec2(0.2f, 0.2f)}, centre};
    for (int i = -1; i <= 1; ++i) small.pegs.push_back(centre + Vec2(i * kSheetPegSpacing, 0.0f));
    for (int i = -2; i <= 2; ++i) large.pegs.push_back(centre + Vec2(i * kSheetPegSpacing, 0.0f));
    // The large board comes first, so taking the first board that fits would fail the test for the
    // smallest.
    return {large, small};
}

SimpleData PieceAt(std::initializer_list<int> columns) {
    SimpleData piece;
    for (const int column : columns) {
        const float dx = column * kSheetPegSpacing;
        // The column goes into the second coordinate because stored pieces have their axes
        // swapped. Column -1 is stored one spacing below 4.0 and belongs to the peg one spacing
        // left of x = 3.0. The small offsets of 0.003 and -0.002 keep the beads slightly off the
        // pegs.
        piece.pos.push_back({3.0f + 0.003f, 4.0f + dx - 0.002f, 0.0f});
        piece.colors.push_back({222, 34, 38, 255});
    }
    return piece;
}

TEST(SheetFromPieceTest, TakesTheSmallestBoardWhosePegsCarryEveryBeadAndPutsTheBeadsOnThePegs) {
    const std::vector<SheetBoard> boards = TwoBoards();
    const BeadSheet small = SheetFromPiece(PieceAt({-1, 1}), boards);
    EXPECT_EQ(small.pegs.size(), 3u);
    ASSERT_EQ(small.beads.size(), 2u);
    // An exact match despite those offsets, since a bead takes over its peg's position. Columns -1
    // and 1 are the first and third of the three pegs.
    EXPECT_EQ(small.beads[0].position, boards[1].pegs[0]);
    EXPECT_EQ(small.beads[1].position, boards[1].pegs[2]);

    EXPECT_EQ(SheetFromPiece(PieceAt({-2, 0}), boards).pegs.size(), 5u) << "only the large board has column -2";
}

TEST(SheetFromPieceTest, APieceOnNoKnownBoardIsDrawnOnABoardOfItsOwnBeads) {
    // Columns -3 and 3 lie beyond the large board, which ends at 2.
    const BeadSheet sheet = SheetFromPiece(PieceAt({-3, 0, 3}), TwoBoards());
    EXPECT_EQ(sheet.pegs.size(), 3u);
    EXPECT_TRUE(sheet.outline.empty());
    EXPECT_EQ(sheet.beads.size(), 3u);
}

}  // namespace
}  // namespace kivo
