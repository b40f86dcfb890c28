/*
 * Checks the peg positions that BoardPegs derives from a board's shape and size or from its mask,
 * and the text form of coordinates. Positions are whole ticks of 1/10000 SVG unit, so the tests
 * compare them exactly, without a tolerance. Pegs are centred on the board and listed row by row,
 * each row starting at its largest x.
 */
#include "tools/pegboards/board_pegs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kivo {
namespace {

TEST(BoardPegsTest, FormatsCoordinatesExactly) {
    // The last four digits are the fraction, with trailing zeros and a bare point dropped: 10000
    // gives "1", while 5 keeps its leading zeros as "0.0005".
    const std::pair<std::int64_t, const char*> cases[] = {
        {6977000, "697.7"}, {9110603, "911.0603"}, {10000, "1"}, {0, "0"}, {5, "0.0005"}, {-50000, "-5"}};
    for (const auto& [ticks, text] : cases) EXPECT_EQ(FormatSvgNumber(ticks), text) << ticks;
}

struct ShapeCase {
    BoardShape shape;
    int across;
    std::size_t pegs;
};

class BoardShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(BoardShapeTest, HasItsPegsCentredOnTheBoard) {
    BoardSource board;
    board.shape = GetParam().shape;
    board.across = GetParam().across;
    const auto pegs = BoardPegs(board);
    ASSERT_TRUE(pegs.Ok()) << pegs.error;
    EXPECT_EQ(pegs.value.size(), GetParam().pegs);
    EXPECT_EQ(PegsAcross(pegs.value), GetParam().across);
    const auto [left, right] = std::minmax_element(pegs.value.begin(), pegs.value.end(),
                                                   [](SvgPoint a, SvgPoint b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(pegs.value.begin(), pegs.value.end(),
                                                   [](SvgPoint a, SvgPoint b) { return a.y < b.y; });
    // Comparing the sum with twice the centre avoids a division that could round. With 4 pegs
    // across, the centre falls between two pegs and the outer ones lie 1.5 spacings from it.
    EXPECT_EQ(left->x + right->x, 2 * kBoardCentreX);
    EXPECT_EQ(top->y + bottom->y, 2 * kBoardCentreY);
}

// A hexagon of side n has 3n(n - 1) + 1 pegs: 17 across means side 9 and 217 pegs, 3 across means
// side 2 and 7 pegs.
INSTANTIATE_TEST_SUITE_P(Shapes, BoardShapeTest,
                         testing::Values(ShapeCase{BoardShape::Square, 15, 225}, ShapeCase{BoardShape::Square, 4, 16},
                                         ShapeCase{BoardShape::Disc, 19, 293}, ShapeCase{BoardShape::Disc, 1, 1},
                                         ShapeCase{BoardShape::Hexagon, 17, 217},
                                         ShapeCase{BoardShape::Hexagon, 3, 7}));

TEST(BoardPegsTest, HexagonRowsAreOffsetByHalfASpacing) {
    BoardSource board;
    board.shape = BoardShape::Hexagon;
    board.across = 3;
    const auto pegs = BoardPegs(board);
    ASSERT_TRUE(pegs.Ok());
    // Rows of 2, 3, 2 pegs; the first peg of each row is its leftmost on screen, the largest x.
    ASSERT_EQ(pegs.value.size(), 7u);
    EXPECT_EQ(pegs.value[0], (SvgPoint{kBoardCentreX + kPegSpacing / 2, kBoardCentreY - kHexRowPitch}));
    EXPECT_EQ(pegs.value[2], (SvgPoint{kBoardCentreX + kPegSpacing, kBoardCentreY}));
    // The last peg ends the bottom row, so it mirrors the first one through the centre.
    EXPECT_EQ(pegs.value[6], (SvgPoint{kBoardCentreX - kPegSpacing / 2, kBoardCentreY + kHexRowPitch}));
}

TEST(BoardPegsTest, MaskColumnsAreMirroredSoTheBuilderShowsTheMaskAsDrawn) {
    BoardSource board;
    board.shape = BoardShape::Mask;
    board.mask = {"OO.", "..O"};
    const auto pegs = BoardPegs(board);
    ASSERT_TRUE(pegs.Ok()) << pegs.error;
    const std::int64_t half = kPegSpacing / 2;
    // Of three columns, column 0 becomes +1 spacing, column 1 the centre and column 2 -1 spacing.
    // The two rows lie half a spacing above and below the centre.
    EXPECT_EQ(pegs.value, (std::vector<SvgPoint>{{kBoardCentreX + kPegSpacing, kBoardCentreY - half},
                                                 {kBoardCentreX, kBoardCentreY - half},
                                                 {kBoardCentreX - kPegSpacing, kBoardCentreY + half}}));
}

TEST(BoardPegsTest, RefusesAMaskWithAnEmptyBorder) {
    BoardSource board;
    board.shape = BoardShape::Mask;
    // The first mask is empty along the top and both sides, the second along the right only.
    for (const std::vector<std::string>& mask : {std::vector<std::string>{"...", ".O."}, {"O.", "O."}}) {
        board.mask = mask;
        EXPECT_EQ(BoardPegs(board).error, "the mask has an empty border row or column") << mask[0];
    }
}

}  // namespace
}  // namespace kivo
