/*
 * Tests shakes in two layers. BuildShakePath fills a vector of offsets from a random generator and
 * ShakeOffset reads positions between them, which is checked without a world. The tweens that
 * apply a shake to a rotation, position or scale are then stepped through a world until they end.
 * Both layers keep to the same rule: the offset stays within its strength, and the shake ends
 * where it began.
 */
#include "engine/tween/shake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/tween/tween_manager.h"

namespace kivo {
namespace {

const Vec3 kStrengths[] = {
    Vec3(0.0f, 0.0f, 22.0f), Vec3(0.0f, 0.0f, -2.5f), Vec3(0.05f), Vec3(1.0f, 2.0f, 0.0f), Vec3(0.0f),
};

// The tolerance is relative, so an axis with zero strength must not move at all. Absolute values
// make a strength of -2.5 allow the same range as 2.5.
void ExpectWithin(const Vec3& offset, const Vec3& strength, const char* where) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(std::abs(offset[axis]), std::abs(strength[axis]) * (1.0f + 1e-5f)) << where << " axis " << axis;
    }
}

TEST(ShakePathTest, StaysWithinItsStrengthAndStartsAndEndsAtRest) {
    Random random(7);
    std::vector<Vec3> points;
    for (const Vec3& strength : kStrengths) {
        for (float randomness : {0.0f, 90.0f, 180.0f}) {
            for (bool fadeOut : {false, true}) {
                ShakeOptions options{.strength = strength, .randomness = randomness, .fadeOut = fadeOut};
                BuildShakePath(options, 1.65f, random, points);
                // 1.65 s at this rate is 16.5 points, which comes out as 17.
                ASSERT_EQ(points.size(), 17u);  // 10 a second
                for (const Vec3& point : points) ExpectWithin(point, strength, "point");
                for (int i = 0; i <= 200; ++i) ExpectWithin(ShakeOffset(points, i / 200.0f), strength, "between");
                // Rest at both ends is supplied by ShakeOffset and is not stored in the vector; in
                // the next test the points are at full strength from first to last.
                EXPECT_EQ(ShakeOffset(points, 0.0f), Vec3(0.0f));
                EXPECT_EQ(ShakeOffset(points, 1.0f), Vec3(0.0f));
            }
        }
    }
}

TEST(ShakePathTest, WithoutRandomnessASingleAxisSwingsFullyToAndFro) {
    Random random(3);
    std::vector<Vec3> points;
    BuildShakePath({.strength = Vec3(0.0f, 0.0f, 10.0f), .randomness = 0.0f, .fadeOut = false}, 1.0f, random, points);
    ASSERT_EQ(points.size(), 10u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(std::abs(points[i].z), 10.0f);
        if (i > 0) {
            // A negative product means that neighbouring points lie on opposite sides of zero.
            EXPECT_LT(points[i].z * points[i - 1].z, 0.0f);
        }
    }
}

TEST(ShakePathTest, FadingOutShrinksTheSwingsTowardsTheEnd) {
    Random random(5);
    std::vector<Vec3> points;
    BuildShakePath({.strength = Vec3(4.0f), .vibrato = 20}, 1.0f, random, points);
    ASSERT_EQ(points.size(), 20u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The limit falls evenly: 4 * 20/21 = 3.81 for the first of the 20 points and 4 * 1/21 =
        // 0.19 for the last. It bounds the length of the whole offset, not each axis by itself.
        const float limit = 4.0f * (1.0f - static_cast<float>(i + 1) / 21.0f);
        EXPECT_LE(glm::length(points[i]), limit * (1.0f + 1e-5f));
    }
}

class ShakeTweenTest : public ::testing::Test {
protected:
    // The two references below are taken from world, so it has to be declared first.
    World world;
    TweenManager& tweens = world.Service<TweenManager>();
    Transform& t = world.CreateGameObject("padlock")->transform();
};

TEST_F(ShakeTweenTest, ARotationShakeStaysWithinItsAngleAndEndsExactlyAtTheStart) {
    const Quat start = Euler(0.0f, 0.0f, 40.0f);
    t.SetLocalRotation(start);
    Tween shake = tweens.ShakeRotation(t, 1.0f, {.strength = Vec3(0.0f, 0.0f, 22.0f), .updateEveryNthFrame = 4});
    int changes = 0;
    Quat last = start;
    float largest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        world.Step();
        largest = std::max(largest, Angle(start, t.localRotation()));
        // Measuring relative to the start removes the 40 degree tilt and leaves the shake alone.
        const Vec3 offset = EulerAngles(glm::inverse(start) * t.localRotation());
        // The angles are read back between 0 and 360, so a tiny negative one appears close to 360.
        // The smaller of x and 360 - x is its distance from zero.
        EXPECT_LT(std::min(offset.x, 360.0f - offset.x), 1e-3f);  // about z only
        EXPECT_LT(std::min(offset.y, 360.0f - offset.y), 1e-3f);
        if (t.localRotation() != last) ++changes;
        last = t.localRotation();
    }
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(t.localRotation(), start);
    EXPECT_LE(largest, 22.0f + 1e-3f);
    // Without this lower bound, a shake that hardly moves would pass.
    EXPECT_GT(largest, 5.0f);
    // 60 frames divided by 4 give 15 updates, and the return makes 16. The lower limit of 12
    // leaves room for updates that do not change the rotation.
    EXPECT_LE(changes, 16);  // every 4th frame, plus the return to rest
    EXPECT_GE(changes, 12);
}

TEST_F(ShakeTweenTest, AWorldPositionShakeHoldsItsWorldPlaceAndReturnsToIt) {
    Transform& parent = world.CreateGameObject("parent")->transform();
    t.SetParent(&parent, false);
    // The quarter turn points the parent's x axis along the world's y, so a shake applied in local
    // space would show up in offset.y.
    parent.SetLocalRotation(Euler(0.0f, 0.0f, 90.0f));
    t.SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
    const Vec3 start = t.position();
    const Vec3 strength(0.5f, 0.0f, 0.0f);
    tweens.ShakePosition(t, 0.5f, {.strength = strength, .worldSpace = true});
    for (int frame = 0; frame < 30; ++frame) {
        world.Step();
        const Vec3 offset = t.position() - start;
        EXPECT_LE(std::abs(offset.x), 0.5f + 1e-5f);
        EXPECT_NEAR(offset.y, 0.0f, 1e-5f);  // along the world's x, not the parent's
    }
    // The world position is computed through the rotated parent, so this end is compared with a
    // tolerance, whereas the local scale in the next test must match exactly.
    EXPECT_LT(glm::length(t.position() - start), 1e-6f);
}

TEST_F(ShakeTweenTest, AScaleShakeReturnsToTheScaleItHad) {
    t.SetLocalScale(Vec3(0.8f));
    Tween shake = tweens.ShakeScale(t, 1.0f, {.strength = Vec3(0.05f), .updateEveryNthFrame = 4});
    for (int frame = 0; frame < 60; ++frame) {
        world.Step();
        ExpectWithin(t.localScale() - Vec3(0.8f), Vec3(0.05f), "scale");
    }
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(t.localScale(), Vec3(0.8f));
}

}  // namespace
}  // namespace kivo
