/*
 * Checks stepping, blending and clamping, with exact comparison where a result must equal an end
 * value.
 */
#include "engine/math/interpolation.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(MoveTowards, StepsByAtMostMaxDeltaAndLandsExactly) {
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(MoveTowards(1.0f, 0.0f, 0.25f), 0.75f);
    // The step just exceeds the distance, so the target itself is returned, free of rounding from
    // the addition.
    EXPECT_EQ(MoveTowards(0.1f, 0.7f, 0.6000001f), 0.7f);
    EXPECT_EQ(MoveTowards(0.3f, 0.3f, 0.0f), 0.3f);
    // The distance is 5, so 2.5 goes halfway.
    EXPECT_EQ(MoveTowards(Vec3(0, 0, 0), Vec3(3, 4, 0), 2.5f), Vec3(1.5f, 2.0f, 0));
    EXPECT_EQ(MoveTowards(Vec3(0.1f, 0.2f, 0.3f), Vec3(1, 1, 1), 5.0f), Vec3(1, 1, 1));
}

TEST(Lerp, ClampsTAndHitsBothEndsExactly) {
    EXPECT_EQ(Lerp(0.1f, 0.7f, 1.0f), 0.7f);
    EXPECT_EQ(Lerp(0.1f, 0.7f, 3.0f), 0.7f);
    EXPECT_EQ(Lerp(0.1f, 0.7f, -1.0f), 0.1f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_EQ(Lerp(Vec3(1, 2, 3), Vec3(3, 2, 1), 0.5f), Vec3(2, 2, 2));
}

TEST(Clamp, IsDefinedForReversedBounds) {
    EXPECT_EQ(Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Clamp(-5.0f, 0.0f, 1.0f), 0.0f);
    // The lower bound wins: 0.5 is below 1.
    EXPECT_EQ(Clamp(0.5f, 1.0f, 0.0f), 1.0f);
    EXPECT_EQ(Clamp01(0.25f), 0.25f);
}

}  // namespace
}  // namespace kivo
