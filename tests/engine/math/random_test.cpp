/*
 * Checks that the generator repeats for a given seed and that its ranges keep their bounds:
 * integers exclude the upper one, floats may reach it.
 */
#include "engine/math/random.h"

#include <climits>
#include <set>

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(Random, SameSeedGivesSameSequence) {
    Random a(42);
    Random b(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        // Mixing both kinds of draw shows that they advance the two generators alike.
        ASSERT_EQ(a.Value(), b.Value());
    }
    // The default generator is shared, so seeding it again restarts its sequence.
    Random::Default().Seed(9);
    int first = Random::Default().Range(0, 1 << 30);
    Random::Default().Seed(9);
    EXPECT_EQ(Random::Default().Range(0, 1 << 30), first);
}

TEST(Random, IntegerRangeExcludesItsUpperBoundAndReachesTheRest) {
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int value = random.Range(-20, 20);
        ASSERT_GE(value, -20);
        ASSERT_LT(value, 20);
        seen.insert(value);
    }
    // -20 to 19 makes 40 values.
    EXPECT_EQ(seen.size(), 40u);
}

TEST(Random, IntegerRangeEdges) {
    Random random(2);
    EXPECT_EQ(random.Range(5, 5), 5);
    // An empty or reversed integer range gives its first argument.
    EXPECT_EQ(random.Range(5, 3), 5);
    EXPECT_EQ(random.Range(7, 8), 7);
    // The width, 4294967295, does not fit an int.
    for (int i = 0; i < 100; ++i) ASSERT_LT(random.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, FloatRangeStaysWithinBothBounds) {
    Random random(3);
    for (int i = 0; i < 10000; ++i) {
        float value = random.Range(0.1f, 0.7f);
        ASSERT_GE(value, 0.1f);
        ASSERT_LE(value, 0.7f);
        // Reversed float bounds are accepted.
        float reversed = random.Range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);
        float unit = random.Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
}

}  // namespace
}  // namespace kivo
