/*
 * Checks the geometry behind a back plate: PlateOutline turns peg positions into one closed
 * polygon, and Triangulate cuts a polygon into triangles. Coordinates are in peg spacings, so
 * neighbouring pegs of a Block are 1 apart. The sign of SignedArea tells the winding, which the
 * triangles must share with their polygon.
 */
#include "tools/pegboards/plate_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kivo {
namespace {

std::vector<glm::dvec2> Block(double left, double top, int columns, int rows) {
    std::vector<glm::dvec2> pegs;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) pegs.emplace_back(left + column, top + row);
    }
    return pegs;
}

std::vector<glm::dvec2> Joined(std::vector<glm::dvec2> a, const std::vector<glm::dvec2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PlateOutlineTest, AStraightRowGetsItsMarginAndALonePegARoundBlob) {
    // The pegs span -4.5 to 4.5, so the points (4.5, 0) and (0, -4.5) lie in the middle of a side,
    // halfway between two pegs.
    const auto square = PlateOutline(Block(-4.5, -4.5, 10, 10));
    ASSERT_TRUE(square.Ok()) << square.error;
    EXPECT_GT(SignedArea(square.value), 0.0);
    EXPECT_NEAR(DistanceToOutline(square.value, {4.5, 0.0}), kPlateMargin, 0.02);
    EXPECT_NEAR(DistanceToOutline(square.value, {0.0, -4.5}), kPlateMargin, 0.02);

    const auto lone = PlateOutline(Block(0.0, 0.0, 1, 1));
    ASSERT_TRUE(lone.Ok()) << lone.error;
    for (const glm::dvec2& point : lone.value) EXPECT_NEAR(glm::length(point), 0.83, 0.03);
}

TEST(PlateOutlineTest, FillsGapsOfOnePegAndHolesButKeepsWideGapsOpen) {
    // Columns 0, 1, 3 and 4 leave one column free; the point tested lies in that gap, at one of
    // its open ends.
    const auto narrow = PlateOutline(Joined(Block(0, 0, 2, 6), Block(3, 0, 2, 6)));
    ASSERT_TRUE(narrow.Ok()) << narrow.error;
    EXPECT_TRUE(Contains(narrow.value, {2.0, 5.0}));

    // Columns 2 to 4 stay empty here. The bar below joins the two blocks, which would otherwise be
    // separate pieces and be refused.
    const auto wide = PlateOutline(Joined(Joined(Block(0, 0, 2, 8), Block(5, 0, 2, 8)), Block(0, 8, 7, 2)));
    ASSERT_TRUE(wide.Ok()) << wide.error;
    EXPECT_FALSE(Contains(wide.value, {3.0, 2.0}));

    // The 7 by 7 hole is wider than the gap left open above, but it is enclosed, so it is filled.
    std::vector<glm::dvec2> ring;
    for (const glm::dvec2& peg : Block(0, 0, 9, 9)) {
        if (peg.x == 0 || peg.x == 8 || peg.y == 0 || peg.y == 8) ring.push_back(peg);
    }
    const auto frame = PlateOutline(ring);
    ASSERT_TRUE(frame.Ok()) << frame.error;
    EXPECT_TRUE(Contains(frame.value, {4.0, 4.0}));
}

TEST(PlateOutlineTest, RefusesPegsThatMakeSeparatePlates) {
    EXPECT_EQ(PlateOutline(Joined(Block(0, 0, 3, 3), Block(10, 0, 3, 3))).error,
              "the pegs make a plate of 2 separate pieces");
    EXPECT_EQ(PlateOutline({}).error, "a plate needs at least one peg");
}

TEST(PlateOutlineTest, TellsSimplePolygonsFromCrossedOnes) {
    EXPECT_TRUE(IsSimple(Polygon{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_FALSE(IsSimple(Polygon{{0, 0}, {1, 1}, {1, 0}, {0, 1}}));
    // No edges cross here: the corner (1, 0) just touches the edge from (0, 0) to (2, 0), which is
    // enough to fail.
    EXPECT_FALSE(IsSimple(Polygon{{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}}));
}

class TriangulateTest : public testing::TestWithParam<Polygon> {};

TEST_P(TriangulateTest, CoversThePolygonWithItsWinding) {
    const Polygon& polygon = GetParam();
    const auto triangles = Triangulate(polygon);
    ASSERT_TRUE(triangles.Ok()) << triangles.error;
    const double area = SignedArea(polygon);
    double covered = 0.0;
    for (const Triangle& t : triangles.value) {
        const double part = SignedArea(Polygon{polygon[t[0]], polygon[t[1]], polygon[t[2]]});
        // With the parts all wound like the polygon, none can cancel another in the sum: kEll must
        // add up to 5, its reverse to -5.
        EXPECT_EQ(part > 0.0, area > 0.0);
        covered += part;
    }
    EXPECT_NEAR(covered, area, 1e-9);
}

Polygon Reversed(Polygon polygon) {
    std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

const Polygon kEll{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
const Polygon kComb{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

// The last polygon has a corner in the middle of a straight edge. A flat triangle there would have
// area 0 and fail the winding check.
INSTANTIATE_TEST_SUITE_P(Polygons, TriangulateTest,
                         testing::Values(Polygon{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, kEll, Reversed(kEll), kComb,
                                         Reversed(kComb), Polygon{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}));

}  // namespace
}  // namespace kivo
