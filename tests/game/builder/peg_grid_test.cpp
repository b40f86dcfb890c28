/*
 * Compares the peg grid's nearest-point search with a plain scan over all points, on layouts that
 * strain a grid: regular, staggered, mostly empty, flat, single and repeated. `Build()` reorders
 * the vector it is given, and the index from `Nearest()` refers to that new order, so the same
 * vector has to be passed to both.
 */
#include "game/builder/peg_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/random.h"

namespace kivo {
namespace {

// The squared distance to the closest point, the same measure `Nearest()` reports, or infinity if
// there are no points.
float BruteForceNearest(const std::vector<Vec2>& points, Vec2 position) {
    float best = std::numeric_limits<float>::infinity();
    for (const Vec2& point : points) best = std::min(best, glm::dot(point - position, point - position));
    return best;
}

struct Layout {
    std::string name;
    std::vector<Vec2> points;
};

std::vector<Layout> Layouts() {
    std::vector<Layout> layouts;
    Layout square{"square 29 x 29", {}};
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 29; ++x) square.points.emplace_back(2.45f + 0.044f * x, 3.35f + 0.044f * y);
    }
    layouts.push_back(square);
    Layout hexagon{"offset rows", {}};
    for (int y = 0; y < 17; ++y) {
        // Odd rows are shifted by half a spacing and have one point fewer: row 1 starts at x =
        // 0.022 and holds 16 points against 17 in row 0.
        for (int x = 0; x < 17 - (y % 2); ++x) hexagon.points.emplace_back(0.044f * x + 0.022f * (y % 2), 0.038f * y);
    }
    layouts.push_back(hexagon);
    // A fixed seed, so a failure comes back on each run.
    Random random(7);
    Layout clusters{"two far clusters", {}};
    for (int i = 0; i < 300; ++i) {
        // Points alternate between two patches about 39 units apart, so a search that starts
        // between them has to cross a wide empty stretch.
        const float cx = i % 2 == 0 ? 1.0f : 40.0f;
        clusters.points.emplace_back(cx + random.Range(0.0f, 0.5f), 1.0f + random.Range(0.0f, 0.5f));
    }
    layouts.push_back(clusters);
    // A layout without height, where a cell size taken from the area alone would be zero. The
    // single peg below has no extent in either direction.
    Layout line{"one row", {}};
    for (int x = 0; x < 50; ++x) line.points.emplace_back(1.0f + 0.044f * x, 2.0f);
    layouts.push_back(line);
    layouts.push_back({"one peg", {Vec2(3.0f, 4.0f)}});
    layouts.push_back({"repeated position", {Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(2.0f, 1.0f)}});
    return layouts;
}

// Whatever the layout, the grid's answer is as near as the nearest point, for positions on
// pegs, between pegs, beside the board and far away.
TEST(PegGridTest, FindsANearestPointOfEveryLayout) {
    Random random(11);
    for (Layout layout : Layouts()) {
        // Kept in the old order for the plain scan, which thus does not depend on what `Build()`
        // did to the points.
        const std::vector<Vec2> original = layout.points;
        PegGrid grid;
        grid.Build(layout.points);
        ASSERT_EQ(layout.points.size(), original.size()) << layout.name;
        std::vector<Vec2> queries = original;
        for (int i = 0; i < 400; ++i) queries.emplace_back(random.Range(-5.0f, 45.0f), random.Range(-5.0f, 10.0f));
        // So far out that dividing by a cell of about 0.044 gives over 2e10, more than a 32-bit
        // integer holds; the grid must still answer.
        queries.emplace_back(1e9f, -1e9f);
        for (const Vec2& query : queries) {
            float distance = 0.0f;
            const int index = grid.Nearest(layout.points, query, distance);
            ASSERT_GE(index, 0) << layout.name;
            const Vec2 found = layout.points[static_cast<std::size_t>(index)];
            const float expected = BruteForceNearest(original, query);
            // Exact comparison works because both sides evaluate the same expression on the same
            // floats. The distance is compared and not the index, as several points can be equally
            // near, such as the repeated one.
            EXPECT_EQ(distance, glm::dot(found - query, found - query)) << layout.name;
            EXPECT_EQ(distance, expected) << layout.name << " at " << query.x << ", " << query.y;
        }
    }
}

TEST(PegGridTest, ReordersThePointsWithoutLosingAny) {
    std::vector<Vec2> points{{5.0f, 5.0f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {1.0f, 5.0f}};
    PegGrid grid;
    grid.Build(points);
    // Found by value, since the order may change; a count of exactly 1 catches a lost point as
    // well as a doubled one.
    for (const Vec2& expected : {Vec2(5.0f, 5.0f), Vec2(1.0f, 1.0f), Vec2(3.0f, 1.0f), Vec2(1.0f, 5.0f)}) {
        EXPECT_EQ(std::count(points.begin(), points.end(), expected), 1);
    }
}

TEST(PegGridTest, AnEmptyGridFindsNothing) {
    std::vector<Vec2> points;
    PegGrid grid;
    grid.Build(points);
    float distance = 0.0f;
    // With no points the index is -1 and the distance, 0 before the call, becomes infinity, so a
    // check against a distance limit turns the result down too.
    EXPECT_EQ(grid.Nearest(points, Vec2(1.0f), distance), -1);
    EXPECT_TRUE(std::isinf(distance));
}

}  // namespace
}  // namespace kivo
