/*
 * Checks the back plate of an L-shaped mask board: the turns it accepts, its outline and
 * triangles, and its JSON. BoardPegs supplies the pegs, MakeBackPlate builds the plate from board
 * and pegs, and BackPlateJson writes it out. Most of the arithmetic is about frames, since the
 * board is turned by half a turn and the plate has its own plateRot.
 */
#include "tools/pegboards/back_plate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace kivo {
namespace {

BoardSource Ell(float plateRotZ) {
    BoardSource board;
    board.name = "ell";
    board.shape = BoardShape::Mask;
    board.color = {200, 100, 40, 255};
    board.plateRot = {0.0f, 0.0f, plateRotZ};
    // The L has no symmetry, so a wrong turn or a mirrored outline would leave some of its 8 pegs
    // outside.
    board.mask = {"O....", "O....", "O....", "OOOOO"};
    return board;
}

TEST(BackPlateTest, TurnAngleIsPlateRotUnderTheHalfTurnedBoard) {
    // Half a turn is added and the sum wrapped to below 360: 180.5 gives 360.5, so 0.5, and 270
    // gives 450, so 90.
    const std::pair<float, float> cases[] = {{180.5f, 0.5f}, {0.0f, 180.0f}, {270.0f, 90.0f}, {179.0f, 359.0f}};
    for (const auto& [plateRotZ, angle] : cases) {
        EXPECT_NEAR(PlateTurnAngle({0.0f, 0.0f, plateRotZ}), angle, 1e-3) << plateRotZ;
    }
}

TEST(BackPlateTest, RefusesAPlateRotAtTheEdgeOfTheTurnedBand) {
    const BoardSource board = Ell(0.0f);
    const std::vector<SvgPoint> pegs = BoardPegs(board).value;
    // These turn the plate by 0, 359.9 and 1 degrees, at or just beside the ends of the band.
    // 180.5 lies in its middle and 0, a turn of 180, far from it, so both pass below.
    for (float plateRotZ : {180.0f, 179.9f, 181.0f}) {
        const auto plate = MakeBackPlate(Ell(plateRotZ), pegs);
        EXPECT_FALSE(plate.Ok()) << plateRotZ;
        EXPECT_NE(plate.error.find("too near the 1° band"), std::string::npos) << plate.error;
    }
    EXPECT_TRUE(MakeBackPlate(Ell(180.5f), pegs).Ok());
    EXPECT_TRUE(MakeBackPlate(Ell(0.0f), pegs).Ok());
}

// The outline is in the plate's own frame: turned back by plateRot and by the board's half turn
// it must hold every peg of an asymmetric board, and it is wound as a front face towards −z.
TEST(BackPlateTest, OutlineHoldsThePegsInThePlatesFrameForEveryTurn) {
    for (float plateRotZ : {180.5f, 0.0f, 90.0f}) {
        const BoardSource board = Ell(plateRotZ);
        const std::vector<SvgPoint> pegs = BoardPegs(board).value;
        const auto plate = MakeBackPlate(board, pegs);
        ASSERT_TRUE(plate.Ok()) << plate.error;
        EXPECT_LT(SignedArea(plate.value.outline), 0.0);
        for (const Triangle& t : plate.value.triangles) {
            const Polygon& o = plate.value.outline;
            EXPECT_LT(SignedArea(Polygon{o[t[0]], o[t[1]], o[t[2]]}), 0.0);
        }
        const double turn = glm::radians(static_cast<double>(plateRotZ));
        for (const SvgPoint& peg : pegs) {
            const glm::dvec2 board = glm::dvec2(BoardPosition(peg) - BoardPosition({kBoardCentreX, kBoardCentreY}));
            // The half turn negates both coordinates. Undoing plateRot then rotates by minus the
            // turn: at 90 degrees the world point (1, 0) becomes (0, -1).
            const glm::dvec2 world = -board;
            const glm::dvec2 local{world.x * std::cos(turn) + world.y * std::sin(turn),
                                   -world.x * std::sin(turn) + world.y * std::cos(turn)};
            EXPECT_TRUE(Contains(plate.value.outline, local)) << plateRotZ;
            // Containment alone would accept a peg right at the rim; more than 0.6 of the 0.044
            // peg spacing must remain around it.
            EXPECT_GT(DistanceToOutline(plate.value.outline, local), 0.6 * 0.044) << plateRotZ;
        }
    }
}

TEST(BackPlateTest, JsonHoldsThePlacementAndTheMesh) {
    const BoardSource board = Ell(180.5f);
    const auto plate = MakeBackPlate(board, BoardPegs(board).value);
    ASSERT_TRUE(plate.Ok()) << plate.error;
    const nlohmann::json json = nlohmann::json::parse(BackPlateJson(plate.value));
    EXPECT_EQ(json.at("board"), "ell");
    EXPECT_EQ(json.at("color"), nlohmann::json({200, 100, 40, 255}));
    // The board centre (3.06988, 3.97012), negated by the half turn.
    EXPECT_EQ(json.at("platePos"), nlohmann::json({-3.06988, -3.97012, 0.0}));
    EXPECT_EQ(json.at("camPos"), nlohmann::json({-2.86988, -3.97012, -2.35}));
    EXPECT_EQ(json.at("plateRot"), nlohmann::json({0.0, 0.0, 180.5}));
    EXPECT_EQ(json.at("thickness"), 0.01);
    EXPECT_EQ(json.at("outline").size(), plate.value.outline.size());
    // Compared exactly, so coordinates must be written with enough digits to parse back to the
    // same double.
    EXPECT_EQ(json.at("outline").at(0), nlohmann::json({plate.value.outline[0].x, plate.value.outline[0].y}));
    EXPECT_EQ(json.at("triangles").size(), plate.value.triangles.size());
}

}  // namespace
}  // namespace kivo
