/*
 * Checks Transform as a tree of local poses from which world poses are derived. The first tests
 * cover composing poses, changing parents, finding children and rotating about local or world
 * axes. Later ones guard the bookkeeping behind them: the change stamp that each change must
 * renew, the cached world matrix that must follow changes anywhere above it, and the sibling
 * indices that must stay right as children come and go. Expected values are worked out by hand or,
 * for the cache, by multiplying the local matrices afresh.
 */
#include "engine/core/transform.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace kivo {
namespace {

// Every component has to be within 1e-5, which absorbs the rounding of rotations.
bool Near(const Vec3& a, const Vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-5f)); }

Quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)); }

TEST(Transform, WorldPoseComposesParentRotationScaleAndPosition) {
    World world;
    Transform& parent = world.CreateGameObject("parent")->transform();
    parent.SetLocalPosition(Vec3(1, 0, 0));
    parent.SetLocalRotation(AboutZ(90));
    parent.SetLocalScale(Vec3(2));
    Transform& child = world.CreateGameObject("child", &parent)->transform();
    child.SetLocalPosition(Vec3(1, 0, 0));

    // The parent's scale doubles the child's (1, 0, 0) to (2, 0, 0), its rotation turns that to
    // (0, 2, 0), and its position adds (1, 0, 0).
    EXPECT_TRUE(Near(child.position(), Vec3(1, 2, 0)));  // +90° about z turns +x into +y
    EXPECT_TRUE(Near(child.InverseTransformPoint(child.position()), Vec3(0)));
    // This is the parent's own world position, so the local position has to come out as zero.
    child.SetPosition(Vec3(1, 0, 0));
    EXPECT_TRUE(Near(child.localPosition(), Vec3(0)));
}

TEST(Transform, SetParentKeepsTheWorldPoseOnlyWhenAsked) {
    World world;
    Transform& parent = world.CreateGameObject("parent")->transform();
    parent.SetLocalPosition(Vec3(-3.07f, -3.97f, 0));
    parent.SetLocalRotation(AboutZ(180));

    Transform& kept = world.CreateGameObject("kept")->transform();
    kept.SetLocalPosition(Vec3(1, 1, 1));
    // Passing true recomputes the local pose so that the world pose stays where it was.
    kept.SetParent(&parent, true);
    EXPECT_TRUE(Near(kept.position(), Vec3(1, 1, 1)));

    Transform& moved = world.CreateGameObject("moved")->transform();
    moved.SetLocalPosition(Vec3(1, 1, 1));
    // Passing false keeps the local numbers and lets the object jump: the half turn makes (1, 1,
    // 1) into (-1, -1, 1), and the parent's position moves that to (-4.07, -4.97, 1).
    moved.SetParent(&parent, false);
    EXPECT_TRUE(Near(moved.localPosition(), Vec3(1, 1, 1)));
    EXPECT_TRUE(Near(moved.position(), Vec3(-4.07f, -4.97f, 1)));
}

TEST(Transform, SiblingOrderAndFindByPath) {
    World world;
    Transform& root = world.CreateGameObject("root")->transform();
    Transform& a = world.CreateGameObject("a", &root)->transform();
    Transform& b = world.CreateGameObject("b", &root)->transform();
    world.CreateGameObject("leaf", &b);

    // The children are now b, a, so a moves from index 0 to 1.
    b.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    // Each part of the path names a direct child of the one before, so leaf is found through b but
    // not through a.
    EXPECT_NE(root.Find("b/leaf"), nullptr);
    EXPECT_EQ(root.Find("a/leaf"), nullptr);
    EXPECT_EQ(root.Find("leaf"), nullptr);  // direct children only
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

TEST(Transform, RotateTurnsAboutLocalOrWorldAxes) {
    World world;
    Transform& t = world.CreateGameObject("t")->transform();
    t.SetLocalEulerAngles(Vec3(0, 90, 0));  // +z now points along +x
    t.Rotate(Vec3(90, 0, 0));               // about its own x, which is world -z
    // A local turn acts before the existing one: +z first goes to -y, which the turn about y then
    // leaves alone.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t.forward(), Vec3(0, -1, 0), 1e-5f)));

    Transform& w = world.CreateGameObject("w")->transform();
    w.SetLocalEulerAngles(Vec3(0, 90, 0));
    w.Rotate(Vec3(90, 0, 0), true);  // about world x: +x stays +x
    EXPECT_TRUE(glm::all(glm::epsilonEqual(w.forward(), Vec3(1, 0, 0), 1e-5f)));
    // A world turn acts after the existing one: up was still +y after the turn about y, and the
    // turn about world x takes it to +z.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(w.up(), Vec3(0, 0, 1), 1e-5f)));
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

// Caches of world poses (the physics world's collider shapes) rely on every change renewing the stamp.
TEST(Transform, EveryChangeOfPoseOrParentRenewsTheChangeStamp) {
    World world;
    Transform& parent = world.CreateGameObject("parent")->transform();
    Transform& t = world.CreateGameObject("t")->transform();
    // The entries run in order on the same transform, each starting from what the last one left,
    // and each gives it a different pose or parent.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"SetLocalPosition", [&] { t.SetLocalPosition(Vec3(1, 0, 0)); }},
        {"SetLocalRotation", [&] { t.SetLocalRotation(Euler(0, 10, 0)); }},
        {"SetLocalScale", [&] { t.SetLocalScale(Vec3(2)); }},
        {"SetPosition", [&] { t.SetPosition(Vec3(0, 1, 0)); }},
        {"SetRotation", [&] { t.SetRotation(Euler(10, 0, 0)); }},
        {"SetEulerAngles", [&] { t.SetEulerAngles(Vec3(0, 0, 20)); }},
        {"SetLocalEulerAngles", [&] { t.SetLocalEulerAngles(Vec3(0, 0, 30)); }},
        {"Rotate", [&] { t.Rotate(Vec3(0, 5, 0)); }},
        {"RotateInWorld", [&] { t.Rotate(Vec3(0, 5, 0), true); }},
        {"Translate", [&] { t.Translate(Vec3(0, 0, 1)); }},
        {"SetParent", [&] { t.SetParent(&parent); }},
        {"Unparent", [&] { t.SetParent(nullptr, false); }},
    };
    for (const auto& [name, change] : changes) {
        // The latest stamp is shared by all transforms. Taking it just before the change means
        // that the new stamp must exceed every one given out so far, not merely t's own previous
        // one.
        const std::uint64_t before = Transform::latestChangeStamp();
        change();
        EXPECT_GT(t.changeStamp(), before) << name;
        // The transform just changed must hold the newest stamp, so a reader can tell from the
        // shared value alone whether anything has changed.
        EXPECT_EQ(Transform::latestChangeStamp(), t.changeStamp()) << name;
    }
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

// The world matrix as the chain of local matrices gives it, nothing cached.
Mat4 ChainProduct(const Transform& t) {
    // Multiplies from the top down, as (root * mid) * leaf. The test compares with exact equality,
    // and floating-point products grouped in another way could differ in their last bits.
    return t.parent() != nullptr ? ChainProduct(*t.parent()) * t.localMatrix() : t.localMatrix();
}

// The cached world matrix is renewed whatever changed above it, also after only part of the
// chain was read in between.
TEST(Transform, CachedWorldMatrixFollowsEveryChangeAbove) {
    World world;
    Transform& root = world.CreateGameObject("root")->transform();
    Transform& mid = world.CreateGameObject("mid", &root)->transform();
    Transform& leaf = world.CreateGameObject("leaf", &mid)->transform();
    Transform& elsewhere = world.CreateGameObject("elsewhere")->transform();
    elsewhere.SetLocalPosition(Vec3(0, 5, 0));
    leaf.SetLocalPosition(Vec3(1, 0, 0));
    // The changes build on each other: mid, with leaf below it, goes from root to elsewhere, back
    // to root and finally to the top.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"root moved", [&] { root.SetLocalPosition(Vec3(2, 0, 0)); }},
        {"mid turned", [&] { mid.SetLocalRotation(Euler(0, 0, 90)); }},
        {"root scaled", [&] { root.SetLocalScale(Vec3(2)); }},
        {"root moved, mid read, root turned",
         [&] {
             root.Translate(Vec3(0, 1, 0));
             (void)mid.localToWorldMatrix();
             // The read of mid just before renews the upper part of the chain but not leaf. This
             // second change must outdate both again, though they were last brought up to date at
             // different times.
             root.Rotate(Vec3(0, 30, 0));
         }},
        {"leaf placed in world", [&] { leaf.SetPosition(Vec3(0, 1, 0)); }},
        {"mid under elsewhere", [&] { mid.SetParent(&elsewhere, false); }},
        {"elsewhere moved", [&] { elsewhere.Translate(Vec3(0, 0, 1)); }},
        {"mid back, keeping its world pose", [&] { mid.SetParent(&root, true); }},
        {"mid to the top", [&] { mid.SetParent(nullptr, false); }},
    };
    // Leaf's matrix is read before each change so that there is a cached value to go stale;
    // otherwise a first computation could hide a missed renewal.
    for (const auto& [name, change] : changes) {
        (void)leaf.localToWorldMatrix();
        change();
        EXPECT_EQ(leaf.localToWorldMatrix(), ChainProduct(leaf)) << name;
        EXPECT_EQ(mid.localToWorldMatrix(), ChainProduct(mid)) << name;
    }
}

std::vector<std::string> ChildNames(const Transform& parent) {
    std::vector<std::string> names;
    // Relies on children() running in sibling order, which is what the tests below compare.
    for (const Transform* child : parent.children()) names.push_back(child->gameObject().name());
    return names;
}

// Children leave in constant time; those that stay keep their order and learn their new indices.
TEST(Transform, ChildrenKeepTheirOrderWhenSiblingsLeave) {
    World world;
    Transform& root = world.CreateGameObject("root")->transform();
    Transform& other = world.CreateGameObject("other")->transform();
    std::vector<GameObject*> kids;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) kids.push_back(world.CreateGameObject(name, &root));
    // kids keeps the plain pointers of destroyed objects, so their entries must not be used from
    // here on. Positions in kids stay fixed: 0 is a, 2 is c, 4 is e and 5 is f.
    world.DestroyImmediate(kids[1]);
    world.DestroyImmediate(kids[3]);
    // f leaves by changing parent instead of being destroyed, so both ways of leaving are covered.
    kids[5]->transform().SetParent(&other);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(root.childCount(), 3);
    EXPECT_EQ(root.GetChild(1), &kids[2]->transform());
    // With b and d gone from in front of it, e has moved from index 4 to 2.
    EXPECT_EQ(kids[4]->transform().GetSiblingIndex(), 2);

    world.DestroyImmediate(kids[0]);
    // Reorders right after a removal: a is gone, leaving c, e, and this makes it e, c before g is
    // added at the end.
    kids[4]->transform().SetAsFirstSibling();
    world.CreateGameObject("g", &root);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"e", "c", "g"}));
    EXPECT_EQ(kids[2]->transform().GetSiblingIndex(), 1);
    // The new child must get the index after those that stayed, not one that still counts the
    // removed siblings.
    EXPECT_EQ(root.Find("g")->GetSiblingIndex(), 2);

    world.DestroyImmediate(kids[2]);
    world.DestroyImmediate(&root.Find("g")->gameObject());
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"e"}));
    // f returns from other and joins at the end, at index 1, whatever index it had here before.
    kids[5]->transform().SetParent(&root);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"e", "f"}));
    EXPECT_EQ(kids[5]->transform().GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace kivo
