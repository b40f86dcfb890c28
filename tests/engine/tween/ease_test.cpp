/*
 * Checks EaseValue, which maps a time fraction to a progress value, against points worked out by
 * hand and against properties the curves share. Two tables drive the loops: single values with
 * their expected results, and families that group the in, out and in-out form of a curve. A new
 * curve needs a row in the first and a place in the second to be covered by both.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the curves' definitions.
const EaseCase kKnownValues[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
};

TEST(EaseTest, MatchesKnownValues) {
    for (const EaseCase& c : kKnownValues) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-6f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

struct EaseFamily {
    Ease in;
    Ease out;
    Ease inOut;
};

// Linear has no in and out forms, so in these tests only the known values cover it.
const EaseFamily kFamilies[] = {
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},       {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}, {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (const EaseFamily& family : kFamilies) {
        for (Ease ease : {family.in, family.out, family.inOut}) {
            EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
            EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
            // Times outside 0 to 1 are held at the ends. Curves that overshoot, such as Back,
            // leave the value range only between the ends.
            EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
            EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
        }
    }
}

// Out is In played backwards and in-out is point-symmetric about the middle; a wrong
// constant in one half of a curve breaks these.
TEST(EaseTest, OutMirrorsInAndInOutIsSymmetric) {
    for (const EaseFamily& family : kFamilies) {
        for (int i = 0; i <= 40; ++i) {
            const float t = static_cast<float>(i) / 40.0f;
            // For example, InBounce at 0.5 is 0.234375, and 1 - 0.234375 = 0.765625 is OutBounce
            // at 0.5.
            EXPECT_NEAR(EaseValue(family.out, t), 1.0f - EaseValue(family.in, 1.0f - t), 1e-5f)
                << "ease " << static_cast<int>(family.out) << " at " << t;
            EXPECT_NEAR(EaseValue(family.inOut, t), 1.0f - EaseValue(family.inOut, 1.0f - t), 1e-5f)
                << "ease " << static_cast<int>(family.inOut) << " at " << t;
        }
    }
}

TEST(EaseTest, InOutCurvesAreTheirHalvesSquashedIntoHalfTheTime) {
    // Back is left out because its in-out form swings wider than its halves: at 0.25 it is
    // -0.0996818, whereas half of InBack at 0.5 is about -0.0438. Elastic is left out as well. The
    // times stay below 0.5 because the formula describes the first half only.
    for (const EaseFamily& family : {kFamilies[0], kFamilies[1], kFamilies[2], kFamilies[4]}) {
        for (float t : {0.1f, 0.2f, 0.35f}) {
            EXPECT_NEAR(EaseValue(family.inOut, t), 0.5f * EaseValue(family.in, 2.0f * t), 1e-6f);
        }
    }
}

}  // namespace
}  // namespace kivo
