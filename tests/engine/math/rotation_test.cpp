/*
 * Checks rotations built from Euler angles, axes and look directions, and the steps between them.
 * A quaternion and its negation stand for the same rotation, so most comparisons go through
 * SameRotation, while exact equality is kept for results that must hit a value precisely. Euler
 * and EulerAngles are tested as a pair: angles read back may differ from those given, but must lie
 * in [0, 360) and rebuild the same rotation.
 */
#include "engine/math/rotation.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace kivo {
namespace {

// Same rotation, whichever of the two quaternions stands for it.
::testing::AssertionResult SameRotation(const Quat& a, const Quat& b, float toleranceDegrees = 1e-3f) {
    glm::dquat da(a);
    glm::dquat db(b);
    // Flips one quaternion when they point to opposite sides, so that q and -q compare as equal.
    if (glm::dot(da, db) < 0.0) db = -db;
    glm::dquat diff = da - db;
    // For a small turn the difference has about half the turn's length in radians, hence the
    // factor 2. Taking the arc cosine of the dot product instead would lose precision near 1, just
    // where the tolerance lies.
    double degrees = 2.0 * std::sqrt(glm::dot(diff, diff)) * 180.0 / 3.141592653589793;
    if (degrees <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << degrees << " degrees";
}

::testing::AssertionResult NearVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The same rotation twice: as given, and in the one form EulerAngles must return for it.
struct EulerCase {
    Vec3 given;
    Vec3 readBack;
};

class EulerReadBack : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBack, GivesCanonicalAnglesOfTheSameRotation) {
    const EulerCase& c = GetParam();
    Vec3 angles = EulerAngles(Euler(c.given));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(angles[i], 0.0f);
        EXPECT_LT(angles[i], 360.0f);
        EXPECT_NEAR(angles[i], c.readBack[i], 1e-3f) << "axis " << i;
    }
    EXPECT_TRUE(SameRotation(Euler(angles), Euler(c.given)));
}

// Angles first wrap: 370 reads 10, and -700 + 720 gives 20. An x of 100 lies beyond the pole, so
// it reads 180 - 100 = 80 with y and z turned by 180. At x = 90 only y - z matters: 30 - 40 = -10
// reads 350. At -90 it is the sum: 30 + 40 = 70.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerReadBack,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 45, 60}, {30, 45, 60}},
                      EulerCase{{-30, -45, -60}, {330, 315, 300}},
                      EulerCase{{370, -700, 30}, {10, 20, 30}},
                      // A half turn about x reads with x from [-90, 90]: the board-turn rule relies on it.
                      EulerCase{{180, 0, 0}, {0, 180, 180}}, EulerCase{{100, 0, 0}, {80, 180, 180}},
                      EulerCase{{180, 0, 180}, {0, 180, 0}}, EulerCase{{0, 180, 90}, {0, 180, 90}},
                      EulerCase{{0, 213.5f, 90}, {0, 213.5f, 90}}, EulerCase{{0, 0, 180}, {0, 0, 180}},
                      EulerCase{{-20, 5, -15}, {340, 5, 345}},
                      // Gimbal lock: y and z turn about one axis; z reads 0 and y takes the turn.
                      EulerCase{{90, 0, 0}, {90, 0, 0}}, EulerCase{{90, 30, 40}, {90, 350, 0}},
                      EulerCase{{90, 40, 30}, {90, 10, 0}}, EulerCase{{-90, 0, 0}, {270, 0, 0}},
                      EulerCase{{-90, 30, 40}, {270, 70, 0}}, EulerCase{{270, 10, 0}, {270, 10, 0}}));

TEST(Euler, RoundTripsAnyRotationWithAnglesInRange) {
    std::mt19937 engine(7);
    std::uniform_real_distribution<float> anyAngle(-720.0f, 720.0f);
    std::uniform_real_distribution<float> nearPole(-0.01f, 0.01f);
    for (int i = 0; i < 20000; ++i) {
        // One draw in four lands within 0.01 degrees of a pole, alternating between 90 and -90,
        // because random angles would seldom come near the place where y and z become hard to
        // separate.
        float x = i % 4 == 0 ? (i % 8 == 0 ? 90.0f : -90.0f) + nearPole(engine) : anyAngle(engine);
        Quat q = Euler(x, anyAngle(engine), anyAngle(engine));
        Vec3 angles = EulerAngles(q);
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_GE(angles[axis], 0.0f);
            ASSERT_LT(angles[axis], 360.0f);
        }
        ASSERT_TRUE(SameRotation(Euler(angles), q)) << "x " << x;
    }
}

TEST(Euler, TurnsAboutTheAxesTheWayTheFrameDefines) {
    // A positive turn about z takes x to y, about y takes z to x, and about x takes y to z.
    EXPECT_TRUE(NearVec(Euler(0, 0, 90) * Vec3(1, 0, 0), {0, 1, 0}));
    EXPECT_TRUE(NearVec(Euler(0, 90, 0) * Vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(NearVec(Euler(90, 0, 0) * Vec3(0, 1, 0), {0, 0, 1}));
    // z first, then x, then y.
    Quat composed = AngleAxis(50, {0, 1, 0}) * AngleAxis(35, {1, 0, 0}) * AngleAxis(10, {0, 0, 1});
    EXPECT_TRUE(SameRotation(Euler(35, 50, 10), composed, 1e-4f));
}

TEST(Euler, QuarterTurnsAreExact) {
    // Quat takes w first. Half of 180 is 90 degrees, whose cosine must be exactly 0; computed from
    // a rounded pi it would be a tiny nonzero number.
    EXPECT_EQ(Euler(180, 0, 0), Quat(0, 1, 0, 0));
    EXPECT_EQ(Euler(0, -180, 0), Quat(0, 0, -1, 0));
    // A full turn gives w = -1, not the identity quaternion, though the rotation is the same.
    EXPECT_EQ(Euler(0, 0, 360), Quat(-1, 0, 0, 0));
    EXPECT_EQ(EulerAngles(Euler(0, 180, 90)), Vec3(0, 180, 90));
}

TEST(WrapDegrees, LandsInHalfOpenRange) {
    EXPECT_EQ(WrapDegrees(-90.0f), 270.0f);
    EXPECT_EQ(WrapDegrees(720.0f), 0.0f);
    EXPECT_EQ(WrapDegrees(359.5f), 359.5f);
    EXPECT_EQ(WrapDegrees(-1e-6f), 0.0f);  // 360 - 1e-6 rounds to 360 in a float
}

struct LookCase {
    Vec3 forward;
    Vec3 up;
};

class LookRotationCase : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotationCase, PointsZForwardWithXEqualToUpCrossForward) {
    const LookCase& c = GetParam();
    Quat q = LookRotation(c.forward, c.up);
    // The given forward need not have unit length, as with (0, 0, -5).
    Vec3 f = glm::normalize(c.forward);
    EXPECT_TRUE(NearVec(q * Vec3(0, 0, 1), f));
    EXPECT_TRUE(NearVec(q * Vec3(1, 0, 0), glm::normalize(glm::cross(c.up, f))));
    // Up need not be perpendicular to forward, so the turned y axis only has to lean its way. For
    // forward (0, 1, 1) and up (0, 0, -1) it is (0, 0.71, -0.71), and the product is 0.71.
    EXPECT_GT(glm::dot(q * Vec3(0, 1, 0), c.up), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, LookRotationCase,
                         ::testing::Values(LookCase{{0, 0, 1}, {0, 1, 0}}, LookCase{{1, 0, 0}, {0, 1, 0}},
                                           LookCase{{0, 0, -5}, {0, 1, 0}}, LookCase{{3, -2, 1}, {0, 1, 0}},
                                           LookCase{{0, 1, 1}, {0, 0, -1}}, LookCase{{1, 2, 3}, {0, 0, 2}}));

TEST(LookRotation, MatchesEulerAnglesOfTheSameTurn) {
    EXPECT_TRUE(SameRotation(LookRotation({1, 0, 0}), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(LookRotation({0, 0, -1}), Euler(0, 180, 0)));
    // A positive turn about x tips the view down, towards -y.
    EXPECT_TRUE(SameRotation(LookRotation({0, -1, 1}), Euler(45, 0, 0)));
}

TEST(LookRotation, DegenerateInputsGiveUsableRotations) {
    // Without a direction there is nothing to look at, so the identity is returned. When up is
    // zero or parallel to forward, the roll is undetermined, and the lines below check only where
    // z points.
    EXPECT_EQ(LookRotation({0, 0, 0}), kIdentityRotation);
    EXPECT_TRUE(NearVec(LookRotation({0, 2, 0}) * Vec3(0, 0, 1), {0, 1, 0}));
    EXPECT_TRUE(NearVec(LookRotation({0, 0, -1}, {0, 0, 1}) * Vec3(0, 0, 1), {0, 0, -1}));
    EXPECT_TRUE(NearVec(LookRotation({1, 0, 0}, {0, 0, 0}) * Vec3(0, 0, 1), {1, 0, 0}));
}

TEST(Angle, MeasuresRotationsNotQuaternions) {
    EXPECT_NEAR(Angle(kIdentityRotation, Euler(0, 90, 0)), 90.0f, 1e-3f);
    // The shorter way round counts: 20 degrees, not 340.
    EXPECT_NEAR(Angle(Euler(0, 0, 10), Euler(0, 0, 350)), 20.0f, 1e-3f);
    EXPECT_EQ(Angle(Euler(30, 40, 50), -Euler(30, 40, 50)), 0.0f);
    // Within the comparison tolerance two rotations count as equal.
    EXPECT_EQ(Angle(kIdentityRotation, Euler(0, 0, 0.1f)), 0.0f);
    EXPECT_GT(Angle(kIdentityRotation, Euler(0, 0, 0.2f)), 0.0f);
}

TEST(RotateTowards, StepsByAtMostTheGivenAngleAndLandsExactly) {
    Quat from = kIdentityRotation;
    Quat to = Euler(0, 0, 90);
    Quat step = RotateTowards(from, to, 30.0f);
    EXPECT_TRUE(SameRotation(step, Euler(0, 0, 30)));
    // 60 degrees remain and 100 are allowed, so the target comes back unchanged instead of being
    // overshot.
    EXPECT_EQ(RotateTowards(step, to, 100.0f), to);
    EXPECT_EQ(RotateTowards(Euler(0, 0, 89.95f), to, 0.01f), to);  // within tolerance: the target at once
    EXPECT_EQ(RotateTowards(from, to, 0.0f), from);
}

TEST(Slerp, InterpolatesAlongTheShorterArcWithClampedT) {
    Quat a = Euler(0, 10, 0);
    Quat b = Euler(0, 70, 0);
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), Euler(0, 40, 0)));
    // Negating b keeps its rotation but puts it on the far side; without a sign flip the blend
    // would take the long way round.
    EXPECT_TRUE(SameRotation(Slerp(a, -b, 0.5f), Euler(0, 40, 0)));
    // Outside [0, 1] the ends are returned exactly, not extrapolated.
    EXPECT_EQ(Slerp(a, b, -1.0f), a);
    EXPECT_EQ(Slerp(a, b, 2.0f), b);
}

}  // namespace
}  // namespace kivo
