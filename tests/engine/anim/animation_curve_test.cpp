/*
 * Checks the value of a curve before, between and after its keys, then how keys are stored and how
 * tangents bend a segment. Each test builds its curve through the public calls and compares values
 * worked out by hand.
 */
#include "engine/anim/animation_curve.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(AnimationCurveTest, HoldsItsEndsAndFollowsTheKeysBetween) {
    const AnimationCurve linear = AnimationCurve::Linear(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(linear.Evaluate(0), 10);
    // Time 2 is halfway from 1 to 3, so the value is halfway from 10 to 20.
    EXPECT_FLOAT_EQ(linear.Evaluate(2), 15);
    EXPECT_FLOAT_EQ(linear.Evaluate(2.5f), 17.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(9), 20);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3s² − 2s³
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(4).Evaluate(100), 4);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndAKeyAtTheSameTimeReplacesTheOld) {
    AnimationCurve curve;
    curve.AddKey({2, 5});
    curve.AddKey({0, 1});
    curve.AddKey({1, 3});
    // Takes the place of {1, 3}, so the count stays at three.
    curve.AddKey({1, 4});
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_EQ(curve.keys()[1].value, 4);
    EXPECT_EQ(curve.endTime(), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 4);
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
    // Leaving 0 with a slope of 2 and arriving flat at 1 gives 2s − s²: 0.75 at s = 0.5.
    const AnimationCurve curve({{0, 0, 0, 2}, {1, 1, 0, 0}});
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.75f, 1e-6f);
}

}  // namespace
}  // namespace kivo
