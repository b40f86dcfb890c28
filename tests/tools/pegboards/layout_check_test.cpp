/*
 * Writes small SVG boards, passes them to CheckPegLayout with the pegs and form they should hold,
 * and checks the first fault reported. In some cases the SVG disagrees with the expected pegs; in
 * others the two agree and the layout itself breaks a rule, such as two pegs closer than a
 * spacing.
 */
#include "tools/pegboards/layout_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/pegboards/peg_svg.h"

namespace kivo {
namespace {

const SvgPoint kA{kBoardCentreX, kBoardCentreY};
const SvgPoint kB{kBoardCentreX + kPegSpacing, kBoardCentreY};
const SvgPoint kC{kBoardCentreX, kBoardCentreY + kPegSpacing};

struct FaultCase {
    const char* name;
    std::string svg;
    std::vector<SvgPoint> pegs;
    PegForm form;
    std::string fault;
};

class LayoutCheckTest : public testing::TestWithParam<FaultCase> {};

TEST_P(LayoutCheckTest, ReportsTheFault) {
    const FaultCase& c = GetParam();
    const std::vector<std::string> faults = CheckPegLayout("board.svg", c.svg, c.pegs, c.form);
    ASSERT_FALSE(faults.empty());
    // Just the start of the first message is compared, so a case depends on the order in which
    // faults are reported.
    EXPECT_TRUE(faults.front().starts_with(c.fault)) << faults.front();
}

// Peg numbers count from 1. The "close" case is one tick short of a spacing, 707.6999 instead of
// 707.7, so even the smallest shortfall must be refused.
INSTANTIATE_TEST_SUITE_P(
    Faults, LayoutCheckTest,
    testing::Values(
        FaultCase{"missing", CircleSvg("b", {kA, kB}), {kA, kB, kC}, PegForm::Circle, "it reads as 2 pegs, not 3"},
        FaultCase{"moved", CircleSvg("b", {kA, kC}), {kA, kB}, PegForm::Circle, "peg 2 reads at 3.06988,4.01412, not 3.11388,3.97012"},
        FaultCase{"form", LegacyPathSvg("b", {kA, kB}).value, {kA, kB}, PegForm::Circle,
                  "it reads in the legacy path form"},
        FaultCase{"repeated", CircleSvg("b", {kA, kB, kA}), {kA, kB, kA}, PegForm::Circle,
                  "the pegs at 697.7,902.3 and 697.7,902.3 are closer than a spacing"},
        FaultCase{"close", CircleSvg("b", {kA, {kA.x + kPegSpacing - 1, kA.y}}), {kA, {kA.x + kPegSpacing - 1, kA.y}},
                  PegForm::Circle, "the pegs at 697.7,902.3 and 707.6999,902.3 are closer than a spacing"},
        FaultCase{"negative", CircleSvg("b", {{-kPegSpacing, kA.y}}), {{-kPegSpacing, kA.y}}, PegForm::Circle,
                  "a peg coordinate is not positive"},
        FaultCase{"not xml", "<svg", {kA}, PegForm::Circle, "SVG \"board.svg\" is not a readable XML document"}),
    [](const testing::TestParamInfo<FaultCase>& info) {
        std::string name = info.param.name;
        // GoogleTest allows no spaces in test names, so "not xml" becomes "not_xml".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace
}  // namespace kivo
