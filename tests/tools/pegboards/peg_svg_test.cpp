/*
 * Writes boards as SVG in two forms, legacy paths and plain circles, and checks that the pegs read
 * back are the ones written. The round trip runs over several shapes and sizes as a parameterised
 * test. Two further tests pin down the legacy form: the exact path of one ring, and the grouping
 * of pegs into numbered rows.
 */
#include "tools/pegboards/peg_svg.h"

#include <gtest/gtest.h>

#include "game/builder/peg_layout.h"
#include "tools/pegboards/layout_check.h"

namespace kivo {
namespace {

std::vector<SvgPoint> Pegs(BoardShape shape, int across) {
    BoardSource board;
    board.shape = shape;
    board.across = across;
    return BoardPegs(board).value;
}

struct FormCase {
    BoardShape shape;
    int across;
    PegForm form;
};

class PegSvgTest : public testing::TestWithParam<FormCase> {};

// Hexagon rows sit at four-decimal heights, where the legacy reader's averaging of scaled points
// is most likely to land a float step off.
TEST_P(PegSvgTest, ReadsBackToExactlyThePegsWritten) {
    const std::vector<SvgPoint> pegs = Pegs(GetParam().shape, GetParam().across);
    const bool legacy = GetParam().form == PegForm::LegacyPath;
    // Writing the legacy form can fail and writing circles cannot, so the circle text is wrapped
    // to give both branches one type.
    const auto svg = legacy ? LegacyPathSvg("board", pegs) : Result<std::string>::Success(CircleSvg("board", pegs));
    ASSERT_TRUE(svg.Ok()) << svg.error;
    // The check returns a list of faults, so comparing with an empty list prints them when the
    // test fails.
    EXPECT_EQ(CheckPegLayout("board.svg", svg.value, pegs, GetParam().form), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Forms, PegSvgTest,
                         testing::Values(FormCase{BoardShape::Hexagon, 17, PegForm::LegacyPath},
                                         FormCase{BoardShape::Square, 29, PegForm::LegacyPath},
                                         FormCase{BoardShape::Hexagon, 17, PegForm::Circle},
                                         FormCase{BoardShape::Disc, 19, PegForm::Circle}));

TEST(PegSvgTest, LegacyRingUsesEveryPathCommandAndCentresOnThePeg) {
    // Points and radius are whole ten-thousandths of an SVG unit: 100000 is 10 and 35000 is 3.5,
    // so the ring starts at its right edge, 13.5.
    const std::string d = LegacyPegPath({100000, 200000}, 35000);
    EXPECT_EQ(d, "M13.5,20C13.5,21.9331,11.9331,23.5,10,23.5S6.5,21.9331,6.5,20c0-1.9331,1.5669-3.5,3.5-3.5"
                 "S13.5,18.0669,13.5,20z");
    const auto centre = ParseLegacyPath(d, 1.0f);
    ASSERT_TRUE(centre.Ok()) << centre.error;
    EXPECT_EQ(centre.value, Vec2(10.0f, 20.0f));
}

TEST(PegSvgTest, LegacyRowsAreCircleGroupsInDocumentOrder) {
    const std::vector<SvgPoint> pegs = Pegs(BoardShape::Hexagon, 3);
    const auto svg = LegacyPathSvg("sekskant", pegs);
    ASSERT_TRUE(svg.Ok());
    for (const char* group : {"<g id=\"CIRCLES_ROW_1\"", "<g id=\"CIRCLES_ROW_2\"", "<g id=\"CIRCLES_ROW_3\""}) {
        EXPECT_NE(svg.value.find(group), std::string::npos) << group;
    }
    // A hexagon 3 across has rows of 2, 3 and 2 pegs, so the numbering from 1 ends at 3.
    EXPECT_EQ(svg.value.find("CIRCLES_ROW_4"), std::string::npos);
    EXPECT_EQ(svg.value.find("<circle"), std::string::npos);
}

}  // namespace
}  // namespace kivo
