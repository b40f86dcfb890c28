/*
 * Casts rays and spheres into small scenes and checks which collider is hit, where and at what
 * distance. Scenes are built with AddSphere and AddBox in the fixture's world, whose PhysicsWorld
 * service answers the casts. Several tests cast, change the scene and cast again, because a cast
 * must reflect the state at the time of the call without any explicit update. A randomized test
 * compares the results with a plain loop over all its colliders.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/math/random.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"

namespace kivo {
namespace {

// Differs from layer 0, the default of the helpers, so a mask can tell pegs from other colliders.
constexpr int kPegLayer = 8;

// Holds a fresh world for each test, along with helpers that fill it. The shared ray starts at z =
// -2.35, so a sphere of radius r centred on its axis at depth z is hit after 2.35 + z - r.
class PhysicsWorldTest : public testing::Test {
protected:
    // The position is local to the parent, and the radius is set before scaling. The returned
    // pointer is for adjusting the sphere and is not to be used once its object has been
    // destroyed.
    SphereCollider* AddSphere(const char* name, const Vec3& position, float radius, int layer = 0,
                              Transform* parent = nullptr) {
        GameObject* object = world.CreateGameObject(name, parent);
        object->transform().SetLocalPosition(position);
        object->SetLayer(layer);
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        return sphere;
    }

    // Works like AddSphere; size is the full edge length on each axis, not half of it, before the
    // scale of the hierarchy applies.
    BoxCollider* AddBox(const char* name, const Vec3& position, const Vec3& size, int layer = 0,
                        Transform* parent = nullptr) {
        GameObject* object = world.CreateGameObject(name, parent);
        object->transform().SetLocalPosition(position);
        object->SetLayer(layer);
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    PhysicsWorld& physics() { return world.Service<PhysicsWorld>(); }

    // The camera of the builder looks along +z from in front of the board.
    const Ray forward{Vec3(0, 0, -2.35f), Vec3(0, 0, 1)};
    World world;
};

TEST_F(PhysicsWorldTest, ReportsTheNearestOfSeveralSpheresAlongTheRay) {
    AddSphere("far", Vec3(0, 0, 3), 0.25f);
    AddSphere("near", Vec3(0, 0, 1), 0.25f);
    AddSphere("middle", Vec3(0, 0, 2), 0.25f);
    // The closest in depth, but one unit off the axis with a radius of 0.25. It must be passed
    // over, so depth alone cannot decide; the others are added out of order so that creation order
    // cannot either.
    AddSphere("aside", Vec3(1, 0, -1), 0.25f);

    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name(), "near");
    // The near sphere is entered at z = 1 - 0.25 = 0.75, which is 3.1 from the origin at z =
    // -2.35.
    EXPECT_NEAR(hit.distance, 2.35f + 1.0f - 0.25f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit.point, Vec3(0, 0, 0.75f)), 0.0f, 1e-5f);
    // The normal points out of the surface, back towards where the ray came from.
    EXPECT_NEAR(glm::distance(hit.normal, Vec3(0, 0, -1)), 0.0f, 1e-5f);
}

struct MaskCase {
    const char* name;
    LayerMask mask;
    const char* expected;  // nullptr: no hit
};

// Adds a mask parameter to the same fixture, so each case gets its own world.
class PhysicsMaskTest : public PhysicsWorldTest, public testing::WithParamInterface<MaskCase> {};

// A sphere on layer 3 in front of a peg on layer 8.
TEST_P(PhysicsMaskTest, HitsOnlyCollidersOnTheMasksLayers) {
    // The front sphere hides the peg, so the peg can be reported only if the mask removes the
    // front one before the nearest hit is chosen.
    AddSphere("front", Vec3(0, 0, 0), 0.1f, 3);
    AddSphere("peg", Vec3(0, 0, 1), 0.1f, kPegLayer);
    RaycastHit hit;
    const bool found = physics().Raycast(forward, 100.0f, GetParam().mask, hit);
    ASSERT_EQ(found, GetParam().expected != nullptr);
    if (found) {
        EXPECT_EQ(hit.gameObject()->name(), GetParam().expected);
    }
}

// Bit n of a mask stands for layer n. 10 is 2 + 8, bits 1 and 3, so it takes the front sphere on
// layer 3; clearing 8 removes bit 3 and leaves the peg's bit 8 set. Layers 0 and 12 hold nothing
// in this scene, so a nonzero mask can still find no hit.
INSTANTIATE_TEST_SUITE_P(Masks, PhysicsMaskTest,
                         testing::Values(MaskCase{"All", kAllLayers, "front"},
                                         MaskCase{"PegLayerOnly", LayerBit(kPegLayer), "peg"},
                                         MaskCase{"RawBitsOfLayers1And3", 10u, "front"},
                                         MaskCase{"RawBitsOfLayers0And3Cleared", 0xFFFFFFFFu & ~8u, "peg"},
                                         MaskCase{"Nothing", 0u, nullptr},
                                         MaskCase{"OtherLayers", LayerBit(12) | LayerBit(0), nullptr}),
                         [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, MaxDistanceLimitsWhereAHitMayLie) {
    AddSphere("peg", Vec3(0, 0, 0), 0.1f);
    RaycastHit hit;
    // The surface lies at 2.35 - 0.1 = 2.25. A hit exactly at the limit counts, one 0.01 beyond it
    // does not, and a negative limit finds nothing.
    EXPECT_TRUE(physics().Raycast(forward, 2.25f, kAllLayers, hit));
    EXPECT_FALSE(physics().Raycast(forward, 2.24f, kAllLayers, hit));
    EXPECT_FALSE(physics().Raycast(forward, -1.0f, kAllLayers, hit));
    // The distance of a sphere cast is how far the moving centre travels before touching: 2.35 -
    // (0.1 + 0.05) = 2.2. The limit applies to that travel and not to the contact point.
    EXPECT_TRUE(physics().SphereCast(forward, 0.05f, hit, 2.2f, kAllLayers));
    EXPECT_NEAR(hit.distance, 2.2f, 1e-5f);
    EXPECT_FALSE(physics().SphereCast(forward, 0.05f, hit, 2.19f, kAllLayers));
}

TEST_F(PhysicsWorldTest, SphereCastCatchesPegsBesideTheRayAndReportsTheNearest) {
    // Pegs 0.044 apart: the ray passes between two of them.
    AddSphere("left", Vec3(-0.022f, 0, 0), 0.01f, kPegLayer);
    // Set back by 0.001 so that the left peg is touched first and the expected result does not
    // depend on a tie.
    AddSphere("right", Vec3(0.022f, 0, 0.001f), 0.01f, kPegLayer);
    RaycastHit hit;
    // Each peg ends 0.022 - 0.01 = 0.012 from the axis, so a thin ray slips through. A sphere of
    // radius 0.05 touches any centre within 0.06 of the axis and so reaches both.
    EXPECT_FALSE(physics().Raycast(forward, 10.0f, LayerBit(kPegLayer), hit));
    ASSERT_TRUE(physics().SphereCast(forward, 0.05f, hit, 10.0f, LayerBit(kPegLayer)));
    EXPECT_EQ(hit.gameObject()->name(), "left");
    // The contact point lies on the peg's surface, one peg radius from its centre, and not at the
    // centre of the cast sphere.
    EXPECT_NEAR(glm::distance(hit.point, Vec3(-0.022f, 0, 0)), 0.01f, 1e-5f);
}

TEST_F(PhysicsWorldTest, RespectsTheScaleRotationAndCentreOfTheHierarchy) {
    GameObject* board = world.CreateGameObject("board");
    board->transform().SetLocalPosition(Vec3(1, 0, 0));
    board->transform().SetLocalScale(Vec3(2.0f));
    board->transform().SetLocalRotation(Euler(0, 0, 90));  // board +x is world +y
    // The local (1, 0, 0) is doubled by the scale, turned to (0, 2, 0) and moved by the board to
    // (1, 2, 0). The ray below therefore starts at x = 1, y = 2.
    SphereCollider* sphere = AddSphere("ball", Vec3(1, 0, 0), 0.25f, 0, &board->transform());
    sphere->SetCenter(Vec3(0, 0, 1));  // local offset, scaled by 2: world z = 2

    RaycastHit hit;
    const Ray down(Vec3(1, 2, -5), Vec3(0, 0, 1));
    ASSERT_TRUE(physics().Raycast(down, 100.0f, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 5.0f + 2.0f - 0.5f, 1e-4f);  // radius doubled by the scale

    BoxCollider* box = AddBox("slab", Vec3(0, 0, 0), Vec3(1, 1, 1));
    box->transform().SetLocalPosition(Vec3(10, 0, 0));
    box->transform().SetLocalRotation(Euler(0, 45, 0));
    // Makes the unit box 2 x 1 x 2. Turned by 45 degrees about y, it points an edge at the ray,
    // half a diagonal or sqrt(2) in front of its centre, so the hit comes after about 3.586.
    box->transform().SetLocalScale(Vec3(2, 1, 2));
    const Ray towardsBox(Vec3(10, 0, -5), Vec3(0, 0, 1));
    ASSERT_TRUE(physics().Raycast(towardsBox, 100.0f, kAllLayers, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), 1e-4f);  // the turned 2×2 square's corner
}

TEST_F(PhysicsWorldTest, AHitNamesTheCollidersOwnObjectEvenOnAChild) {
    GameObject* peg = world.CreateGameObject("3.07,3.97");
    AddSphere("collider", Vec3(0), 0.02f, kPegLayer, &peg->transform());
    RaycastHit hit;
    ASSERT_TRUE(physics().SphereCast(forward, 0.05f, hit, 10.0f, LayerBit(kPegLayer)));
    EXPECT_EQ(hit.gameObject()->name(), "collider");
    // A caller that wants the peg and not the child holding its collider has to climb to the
    // parent, so the hit must lead to the real transform.
    EXPECT_EQ(hit.transform()->parent(), &peg->transform());
}

TEST_F(PhysicsWorldTest, InactiveDisabledAndDestroyedCollidersAreNotHit) {
    SphereCollider* front = AddSphere("front", Vec3(0, 0, 0), 0.1f);
    SphereCollider* middle = AddSphere("middle", Vec3(0, 0, 1), 0.1f);
    AddSphere("back", Vec3(0, 0, 2), 0.1f);
    RaycastHit hit;

    // Two separate ways to take a collider out of play: the whole object is made inactive, or just
    // the component is disabled. Both must expose the sphere behind.
    front->gameObject().SetActive(false);
    middle->SetEnabled(false);
    ASSERT_TRUE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name(), "back");

    front->gameObject().SetActive(true);
    ASSERT_TRUE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name(), "front");

    // Frees the front sphere at once, so the pointer front must not be used from here on. The hit
    // from the last cast still refers to that collider and has to notice that it is gone.
    world.DestroyImmediate(&front->gameObject());
    EXPECT_EQ(hit.collider, nullptr);  // the kept hit reads as none once its collider is gone
    middle->SetEnabled(true);
    ASSERT_TRUE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name(), "middle");
}

TEST_F(PhysicsWorldTest, CastsSeeMovesAndResizesMadeSinceTheLastCast) {
    GameObject* root = world.CreateGameObject("root");
    root->transform().SetPosition(Vec3(0.5f, 0, 0));
    SphereCollider* peg = AddSphere("peg", Vec3(0), 0.1f, 0, &root->transform());
    AddSphere("elsewhere", Vec3(3, 3, 0), 0.1f);
    RaycastHit hit;
    // Casting before the first change matters: it gives the physics world a chance to keep
    // positions that the later steps then make out of date.
    EXPECT_FALSE(physics().Raycast(forward, 100.0f, kAllLayers, hit));

    root->transform().SetPosition(Vec3(0, 0, 0));  // the board is panned onto the ray
    ASSERT_TRUE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
    root->transform().Rotate(Vec3(0, 0, 90));  // turning about the peg keeps it there
    ASSERT_TRUE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
    // The root is turned by 90 degrees, so the local x offset puts the peg at world (0, 0.5, 0),
    // beyond the reach of its 0.1 radius.
    peg->transform().SetLocalPosition(Vec3(0.5f, 0, 0));
    EXPECT_FALSE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
    // No transform changes here; the new radius of 0.6 exceeds the offset of 0.5 and must be
    // noticed by itself.
    peg->SetRadius(0.6f);
    ASSERT_TRUE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
    peg->transform().SetParent(nullptr, false);  // now under no parent, at (0.5, 0, 0)
    // The centre offset cancels the position of 0.5, so the sphere is back on the axis and, with
    // radius 0.1, is hit at 2.25.
    peg->SetCenter(Vec3(-0.5f, 0, 0));
    peg->SetRadius(0.1f);
    ASSERT_TRUE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 2.25f, 1e-5f);
}

TEST_F(PhysicsWorldTest, CastsSeeCollidersMovedByAParentTheyJoinedOrLeft) {
    GameObject* board = world.CreateGameObject("board");
    GameObject* other = world.CreateGameObject("other");
    SphereCollider* peg = AddSphere("peg", Vec3(0), 0.1f, 0, &board->transform());
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
    // Moving an object without colliders must not disturb the peg, yet the new position has to
    // count as soon as the peg joins it.
    other->transform().SetPosition(Vec3(5, 0, 0));  // holds no collider yet
    ASSERT_TRUE(physics().Raycast(forward, 100.0f, kAllLayers, hit));

    // With false the local position is kept instead of the world position, so the peg jumps to its
    // new parent's place.
    peg->transform().SetParent(&other->transform(), false);  // now at (5, 0, 0)
    EXPECT_FALSE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
    other->transform().SetPosition(Vec3(0, 0, 0));  // carries the peg back onto the ray
    ASSERT_TRUE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
    // After the change of parent, moving the former one must leave the peg where it is.
    board->transform().SetPosition(Vec3(5, 0, 0));  // no longer holds it
    ASSERT_TRUE(physics().Raycast(forward, 100.0f, kAllLayers, hit));

    // The parent moves while the peg is inactive. On reactivation the peg must be found at (5, 0,
    // 0), not where it was when it was switched off.
    peg->gameObject().SetActive(false);
    other->transform().SetPosition(Vec3(5, 0, 0));
    peg->gameObject().SetActive(true);
    EXPECT_FALSE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
    world.DestroyImmediate(&peg->gameObject());
    // Brings the former parent back onto the ray after the peg was destroyed, so a leftover entry
    // for the dead collider would show up as a hit.
    other->transform().SetPosition(Vec3(0, 0, 0));
    EXPECT_FALSE(physics().Raycast(forward, 100.0f, kAllLayers, hit));
}

TEST_F(PhysicsWorldTest, AgreesWithCheckingEveryColliderInTurn) {
    // A fixed seed repeats the same scene and rays in each run, so the ray number in a failure
    // message can be looked up again.
    Random random(11);
    std::vector<Collider*> colliders;
    for (int i = 0; i < 400; ++i) {
        const Vec3 position(random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f), random.Range(0.0f, 10.0f));
        const int layer = random.Range(0, 4);
        if (i % 2 == 0) {
            colliders.push_back(AddSphere("s", position, random.Range(0.05f, 0.5f), layer));
        } else {
            BoxCollider* box = AddBox("b", position, Vec3(random.Range(0.1f, 1.0f)), layer);
            box->transform().SetLocalRotation(Euler(random.Range(0.0f, 90.0f), random.Range(0.0f, 90.0f), 0));
            colliders.push_back(box);
        }
    }
    for (int i = 0; i < 300; ++i) {
        // Rays start at z = -3. Colliders are centred at z = 0 or deeper and reach less than 0.9
        // from their centres, so even the widest cast begins clear of them.
        const Ray ray(Vec3(random.Range(-6.0f, 6.0f), random.Range(-6.0f, 6.0f), -3.0f),
                      Vec3(random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), 1.0f));
        // Even rounds use radius 0 and are compared with Raycast, odd rounds with SphereCast.
        const float radius = i % 2 == 0 ? 0.0f : random.Range(0.01f, 0.3f);
        const float maxDistance = random.Range(3.0f, 20.0f);
        const LayerMask mask = static_cast<LayerMask>(random.Range(1, 16));

        // A negative value means that nothing has been touched yet; the first contact replaces it,
        // and later ones only if they are nearer.
        float expected = -1.0f;
        std::set<const Collider*> touched;
        for (Collider* collider : colliders) {
            CastContact contact;
            if (!LayerInMask(collider->gameObject().layer(), mask)) continue;
            // Uses the collider's shape as computed now and the direction read back from the Ray,
            // so both sides of the comparison work from the same input.
            if (!SweepSphere(ray.origin, ray.direction, radius, maxDistance, collider->ComputeWorldShape(), contact)) {
                continue;
            }
            touched.insert(collider);
            if (expected < 0.0f || contact.distance < expected) expected = contact.distance;
        }
        std::vector<RaycastHit> all;
        physics().SphereCastAll(ray, radius, maxDistance, mask, all);
        std::set<const Collider*> allFound;
        for (const RaycastHit& each : all) allFound.insert(each.collider.Get());
        EXPECT_EQ(allFound, touched) << "ray " << i;
        // The set above drops duplicates, so the count is what reveals a collider reported twice.
        EXPECT_EQ(all.size(), touched.size()) << "ray " << i << ": each collider once";
        RaycastHit hit;
        const bool found = radius == 0.0f ? physics().Raycast(ray, maxDistance, mask, hit)
                                          : physics().SphereCast(ray, radius, hit, maxDistance, mask);
        ASSERT_EQ(found, expected >= 0.0f) << "ray " << i;
        if (found) {
            // Compares the distance and not the collider, so two contacts at practically the same
            // distance cannot fail the test.
            EXPECT_NEAR(hit.distance, expected, 1e-5f) << "ray " << i;
        }
    }
}

TEST_F(PhysicsWorldTest, ShorthandsCastInTheCurrentWorld) {
    AddSphere("peg", Vec3(0), 0.1f, kPegLayer);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(forward, 10.0f, LayerBit(kPegLayer), hit));
    // Leaves out distance and mask; the defaults must reach the peg on layer 8 at a distance of
    // 2.2.
    EXPECT_TRUE(Physics::SphereCast(forward, 0.05f, hit));
    EXPECT_FALSE(Physics::SphereCast(Ray(forward.origin, Vec3(0)), 0.05f, hit));  // no direction, no hit
    // Starts with one old hit, so a cast that appended its result would leave two entries.
    std::vector<RaycastHit> hits{hit};
    Physics::SphereCastAll(forward, 0.05f, 10.0f, LayerBit(kPegLayer), hits);
    ASSERT_EQ(hits.size(), 1u) << "the earlier hits are cleared";
    EXPECT_EQ(hits[0].gameObject()->name(), "peg");
}

}  // namespace
}  // namespace kivo
