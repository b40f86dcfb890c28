/*
 * Checks sphere sweeps and world bounds against answers reached another way: hand-worked distances
 * for a unit cube, a marching search for a rotated box, and plain geometry for spheres and bounds.
 * DistanceToBox serves both the marching search and the checks that a contact point lies on the
 * box. A radius of zero turns a sweep into a ray. SweepSphere is expected to report no hit when it
 * starts in overlap, while the marching search returns 0 there, so sweeps compared between the two
 * must start clear of the box.
 */
#include "engine/physics/shape_casts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/random.h"
#include "engine/math/rotation.h"

namespace kivo {
namespace {

WorldShape Box(const Vec3& center, const Vec3& half, const Quat& rotation = kIdentityRotation) {
    WorldShape shape;
    shape.kind = WorldShape::Kind::Box;
    shape.center = center;
    shape.axes = glm::mat3_cast(rotation);
    shape.halfExtents = half;
    return shape;
}

// The kind is left at its default, so this helper depends on a new WorldShape being a sphere.
WorldShape Sphere(const Vec3& center, float radius) {
    WorldShape shape;
    shape.center = center;
    shape.radius = radius;
    return shape;
}

// The axes form a rotation, so the transpose is its inverse and takes the offset into the box's
// own frame. Clamping there gives the nearest point of the box. A point inside is left as it is,
// so its distance is exactly 0, and that is what lets a zero radius register as a touch.
float DistanceToBox(const Vec3& point, const WorldShape& box) {
    const Vec3 local = glm::transpose(box.axes) * (point - box.center);
    return glm::length(local - glm::clamp(local, -box.halfExtents, box.halfExtents));
}

// The first distance along the ray at which the swept sphere touches the box, found by marching
// and bisecting; negative when it never does within maxDistance.
float BruteForceSweep(const Vec3& origin, const Vec3& direction, float radius, float maxDistance,
                      const WorldShape& box) {
    // A touch that lasts less than one step along the ray can fall between two samples and count
    // as a miss.
    constexpr float kStep = 1e-3f;
    float previous = 0.0f;
    for (float t = 0.0f; t <= maxDistance; t += kStep) {
        if (DistanceToBox(origin + direction * t, box) <= radius) {
            // The previous sample was clear and this one touches, so the first contact lies
            // between them. Each halving keeps hi on the touching side, which is why hi is
            // returned. A touch at t = 0 has both ends at 0 and gives 0.
            float lo = previous;
            float hi = t;
            for (int i = 0; i < 40; ++i) {
                const float mid = (lo + hi) * 0.5f;
                (DistanceToBox(origin + direction * mid, box) <= radius ? hi : lo) = mid;
            }
            return hi;
        }
        previous = t;
    }
    return -1.0f;
}

struct SweepCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float radius;
    float expectedDistance;  // negative: no hit
    Vec3 expectedNormal;  // zero: any normal will do
};

class BoxSweepTest : public testing::TestWithParam<SweepCase> {};

// A unit cube at the origin (half extents 0.5).
TEST_P(BoxSweepTest, MeetsTheRoundedBoxWhereExpected) {
    const SweepCase& c = GetParam();
    CastContact contact;
    const bool hit = SweepSphere(c.origin, glm::normalize(c.direction), c.radius, 100.0f, Box(Vec3(0.0f), Vec3(0.5f)),
                                 contact);
    ASSERT_EQ(hit, c.expectedDistance >= 0.0f);
    if (!hit) return;
    EXPECT_NEAR(contact.distance, c.expectedDistance, 1e-4f);
    // A zero vector can't be normalised, so the cases without a set normal have to skip this
    // comparison.
    if (c.expectedNormal != Vec3(0.0f)) {
        EXPECT_NEAR(glm::distance(contact.normal, glm::normalize(c.expectedNormal)), 0.0f, 1e-4f);
    }
    EXPECT_NEAR(DistanceToBox(contact.point, Box(Vec3(0.0f), Vec3(0.5f))), 0.0f, 1e-5f);
}

const float kRoot2 = std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxSweepTest,
    testing::Values(
        SweepCase{"RayOntoFace", {0, 0, -3}, {0, 0, 1}, 0.0f, 2.5f, {0, 0, -1}},
        SweepCase{"SphereOntoFace", {0.2f, 0.1f, -3}, {0, 0, 1}, 0.25f, 2.25f, {0, 0, -1}},
        // Centre passes 0.1 outside the edge at x = 0.5: it touches the rounded edge, later than the face plane.
        SweepCase{"SphereOntoEdge", {0.6f, 0, -3}, {0, 0, 1}, 0.2f, 3.0f - 0.5f - std::sqrt(0.2f * 0.2f - 0.1f * 0.1f),
                  {0.1f, 0, -std::sqrt(0.03f)}},
        // Along the diagonal towards the corner (0.5, 0.5, -0.5).
        SweepCase{"SphereOntoCorner", {0.5f + 2, 0.5f + 2, -0.5f - 2}, {-1, -1, 1}, 0.3f, 2.0f * std::sqrt(3.0f) - 0.3f,
                  {1, 1, -1}},
        // Passes the corner region of the grown box but outside the rounding.
        SweepCase{"SphereMissesPastTheCorner", {0.5f + 0.25f, 0.5f + 0.25f, -3}, {0, 0, 1}, 0.3f, -1.0f, {}},
        SweepCase{"RayStartingInside", {0, 0, 0}, {0, 0, 1}, 0.0f, -1.0f, {}},
        SweepCase{"SphereOverlappingAtStart", {0, 0, -0.6f}, {0, 0, 1}, 0.2f, -1.0f, {}},
        SweepCase{"RayPointingAway", {0, 0, -3}, {0, 0, -1}, 0.0f, -1.0f, {}},
        SweepCase{"RayGrazingParallelToAFace", {0, 0.5001f, -3}, {0, 0, 1}, 0.0f, -1.0f, {}},
        // Exactly onto an edge, where either face's normal will do.
        SweepCase{"DiagonalRayOntoEdge", {2, 2, 0}, {-1, -1, 0}, 0.0f, 2 * kRoot2 - 0.5f * kRoot2, {}}),
    [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

TEST(ShapeCastsTest, SweepsAgainstRotatedBoxesAgreeWithMarching) {
    Random random(7);
    const WorldShape box = Box(Vec3(0.3f, -0.2f, 1.0f), Vec3(0.4f, 0.2f, 0.7f), Euler(30.0f, 45.0f, 10.0f));
    int hits = 0;
    for (int i = 0; i < 150; ++i) {
        // Starting at z = -3 keeps even the largest sphere, radius 0.5, well clear of the box,
        // whose corners reach only 0.83 from its centre at z = 1.
        const Vec3 origin(random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f), -3.0f);
        const Vec3 target(random.Range(-1.0f, 1.5f), random.Range(-1.0f, 1.0f), random.Range(0.0f, 2.0f));
        const Vec3 direction = glm::normalize(target - origin);
        const float radius = i % 3 == 0 ? 0.0f : random.Range(0.05f, 0.5f);
        CastContact contact;
        const bool hit = SweepSphere(origin, direction, radius, 10.0f, box, contact);
        const float expected = BruteForceSweep(origin, direction, radius, 10.0f, box);
        ASSERT_EQ(hit, expected >= 0.0f) << "case " << i;
        if (!hit) continue;
        ++hits;
        EXPECT_NEAR(contact.distance, expected, 2e-3f) << "case " << i;
        EXPECT_NEAR(DistanceToBox(contact.point, box), 0.0f, 1e-4f) << "case " << i;
        EXPECT_NEAR(glm::distance(origin + direction * contact.distance, contact.point), radius, 1e-3f) << "case " << i;
    }
    // Guards against a run of misses, which would skip the contact checks and still pass.
    EXPECT_GT(hits, 30);
}

TEST(ShapeCastsTest, SphereAgainstSphereReportsTheContactOnTheSurface) {
    CastContact contact;
    ASSERT_TRUE(SweepSphere(Vec3(0.1f, 0, -5), Vec3(0, 0, 1), 0.2f, 10.0f, Sphere(Vec3(0, 0, 0), 0.3f), contact));
    // The radii add up to 0.5 and the path passes 0.1 off centre, so the centres are sqrt(0.25 -
    // 0.01) = 0.49 apart along z at contact: 5 - 0.49 = 4.51. The last sweep is cut 0.01 short of
    // that and must miss.
    const float expected = 5.0f - std::sqrt(0.25f - 0.01f);
    EXPECT_NEAR(contact.distance, expected, 1e-5f);
    EXPECT_NEAR(glm::length(contact.point), 0.3f, 1e-5f);
    EXPECT_NEAR(glm::length(contact.normal), 1.0f, 1e-5f);
    EXPECT_FALSE(SweepSphere(Vec3(0.1f, 0, -5), Vec3(0, 0, 1), 0.2f, expected - 0.01f, Sphere(Vec3(0), 0.3f), contact));
}

TEST(ShapeCastsTest, BoundsOfARotatedBoxEncloseItsCorners) {
    const WorldShape box = Box(Vec3(1, 2, 3), Vec3(1, 0.5f, 0.25f), Euler(0, 0, 45));
    const Bounds bounds = WorldBounds(box);
    // Turned 45 degrees about z, both the 1 and the 0.5 half extents contribute their share: 1.5 /
    // 1.414 = 1.061 along x and y. The z half extent keeps its 0.25.
    const float extent = (1.0f + 0.5f) / kRoot2;
    EXPECT_NEAR(bounds.max.x - 1.0f, extent, 1e-5f);
    EXPECT_NEAR(bounds.max.y - 2.0f, extent, 1e-5f);
    EXPECT_NEAR(bounds.max.z - 3.0f, 0.25f, 1e-5f);
}

}  // namespace
}  // namespace kivo
