/*
 * Checks that automation scripts can look up a peg by its number and get its place on the screen.
 * The expected point is worked out separately, from the SVG point through the bead parent's
 * transform and the main camera, and must agree within half a pixel.
 */
#include "game/board_loading/peg_screen_points.h"

#include <gtest/gtest.h>

#include "engine/app/automation_hooks.h"
#include "engine/render/camera.h"
#include "game/builder/pearl_interaction.h"
#include "tests/game/builder/builder_fixture.h"

namespace kivo {
namespace {

class PegScreenPointsTest : public test::BuilderFixture {};

TEST_F(PegScreenPointsTest, ScriptsFindEachPegOfTheLandedBoardByItsCreationIndex) {
    const std::vector<Vec2> svg = Grid(4, 3);
    AddBoard("grid", test::CircleSvg(svg));
    OpenBoard("grid.svg");
    const AutomationHooks& hooks = world_.Service<AutomationHooks>();
    EXPECT_FALSE(hooks.ResolvePoint("peg", "0").found);  // the SVG is still being read

    StepUntilReady(6.0);
    // First, middle and last of the 4 × 3 pegs. Numbers start at 0, so 11 is the last valid one
    // and 12 is already refused.
    for (std::size_t index : {0u, 5u, 11u}) {
        const Vec3 world = PearlInteraction::Instance()->pearlParent->TransformPoint(Vec3(BoardPosition(svg[index]), 0));
        const Vec3 expected = Camera::main()->WorldToScreenPoint(world);
        const PointResult point = hooks.ResolvePoint("peg", std::to_string(index));
        ASSERT_TRUE(point.found) << point.error;
        EXPECT_NEAR(point.screen.x, expected.x, 0.5f);
        EXPECT_NEAR(point.screen.y, expected.y, 0.5f);
    }
    EXPECT_EQ(hooks.ResolvePoint("peg", "12").error, "the board has 12 pegs");
    EXPECT_EQ(hooks.ResolvePoint("peg", "x").error, "\"x\" is not a peg number");
}

}  // namespace
}  // namespace kivo
