/*
 * Keeps the colliders in parallel arrays of pointers, world shapes, bounds and stamps that share
 * one index, which each collider also stores. Casts go through Sync, which retakes stale shapes
 * and then builds or refits the tree; the tree passes candidate indices to a callback that filters
 * by layer and runs the exact sweep. Adding or removing a collider only flags the tree, so the
 * rebuild waits for the next cast. Separately, AdvanceBodies turns frame time into whole fixed
 * steps for the bodies.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <limits>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace kivo {
namespace {

// Frames longer than this (a stall, a debugger) do not replay every missed step.
constexpr double kMaxCatchUpSeconds = 0.334;
// Frame times arrive as floats: a frame within a microsecond of a whole step completes it.
constexpr double kStepTolerance = 1e-6;
constexpr std::uint64_t kNeverTaken = std::numeric_limits<std::uint64_t>::max();

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    world_.OnPhase(FramePhase::Advance, kAdvanceOrder, [this] { AdvanceBodies(); });
}

void PhysicsWorld::SetFixedDeltaTime(double seconds) {
    // Zero must not get through: AdvanceBodies subtracts this value until too little time is left,
    // and would never finish.
    if (seconds > 0.0) fixedDeltaTime_ = seconds;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.bodyIndex_ >= 0) return;
    collider.bodyIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);
    // Sync returns early on the watched change stamp alone, so the transform has to be watched for
    // as long as the collider is listed.
    collider.transform().AddWatch();
    shapes_.emplace_back();
    bounds_.emplace_back();
    shapeStamps_.push_back(kNeverTaken);
    treeNeedsBuild_ = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    const int index = collider.bodyIndex_;
    if (index < 0) return;
    const auto last = colliders_.size() - 1;
    const auto at = static_cast<std::size_t>(index);
    // The last entry fills the gap in all four arrays, so removal shifts nothing: taking index 1
    // out of 5 moves entry 4 to 1.
    colliders_[at] = colliders_[last];
    shapes_[at] = shapes_[last];
    bounds_[at] = bounds_[last];
    shapeStamps_[at] = shapeStamps_[last];
    colliders_[at]->bodyIndex_ = index;
    colliders_.pop_back();
    shapes_.pop_back();
    bounds_.pop_back();
    shapeStamps_.pop_back();
    // This has to follow the index update above, which writes to this same collider when it was
    // the last one.
    collider.bodyIndex_ = -1;
    collider.transform().RemoveWatch();
    treeNeedsBuild_ = true;
}

void PhysicsWorld::MarkShapeChanged(Collider& collider) {
    shapeStamps_[static_cast<std::size_t>(collider.bodyIndex_)] = kNeverTaken;
    // A size change moves no transform, so the watched stamp stays the same and Sync would return
    // early without this.
    syncedStamp_ = kNeverTaken;
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) { std::erase(bodies_, &body); }

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit) {
    return Cast(ray, 0.0f, maxDistance, layerMask, hit);
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    return Cast(ray, std::max(radius, 0.0f), maxDistance, layerMask, hit);
}

bool PhysicsWorld::Cast(const Ray& ray, float radius, float maxDistance, LayerMask layerMask, RaycastHit& hit) {
    // The negated comparison also turns away a NaN distance.
    if (ray.direction == Vec3(0.0f) || !(maxDistance >= 0.0f) || colliders_.empty()) return false;
    Sync();
    int bestIndex = -1;
    CastContact best;
    tree_.Cast(ray.origin, ray.direction, radius, maxDistance, [&](std::int32_t index) {
        const auto at = static_cast<std::size_t>(index);
        if (!LayerInMask(colliders_[at]->gameObject().layer(), layerMask)) return -1.0f;
        CastContact contact;
        const float limit = bestIndex >= 0 ? best.distance : maxDistance;
        if (!SweepSphere(ray.origin, ray.direction, radius, limit, shapes_[at], contact)) return -1.0f;
        // On equal distances the collider found first is kept.
        if (bestIndex >= 0 && contact.distance >= best.distance) return -1.0f;
        best = contact;
        bestIndex = index;
        return contact.distance;
    });
    if (bestIndex < 0) return false;
    hit.collider = colliders_[static_cast<std::size_t>(bestIndex)];
    hit.point = best.point;
    hit.normal = best.normal;
    hit.distance = best.distance;
    return true;
}

void PhysicsWorld::SphereCastAll(const Ray& ray, float radius, float maxDistance, LayerMask layerMask,
                                 std::vector<RaycastHit>& hits) {
    // Cleared before the early return, so a cast that cannot run leaves no hits from an earlier
    // call.
    hits.clear();
    if (ray.direction == Vec3(0.0f) || !(maxDistance >= 0.0f) || colliders_.empty()) return;
    Sync();
    const float sphere = std::max(radius, 0.0f);
    tree_.Cast(ray.origin, ray.direction, sphere, maxDistance, [&](std::int32_t index) {
        const auto at = static_cast<std::size_t>(index);
        if (!LayerInMask(colliders_[at]->gameObject().layer(), layerMask)) return -1.0f;
        CastContact contact;
        if (SweepSphere(ray.origin, ray.direction, sphere, maxDistance, shapes_[at], contact)) {
            hits.push_back(RaycastHit{colliders_[at], contact.point, contact.normal, contact.distance});
        }
        return -1.0f;  // every hit counts: no farther box may be skipped
    });
}

// Moves of transforms with no collider on them or below them leave every shape as it was.
void PhysicsWorld::Sync() {
    const std::uint64_t latest = Transform::latestChangeStamp();
    const std::uint64_t watched = Transform::latestWatchedChangeStamp();
    if (!treeNeedsBuild_ && syncedStamp_ == watched) return;
    bool moved = false;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        if (!ShapeIsStale(i)) continue;
        shapes_[i] = colliders_[i]->ComputeWorldShape();
        bounds_[i] = WorldBounds(shapes_[i]);
        shapeStamps_[i] = latest;
        moved = true;
    }
    // A build reads the fresh bounds too, so no refit follows it. A refit alone will not do after
    // Add or Remove, since they change the set or order of the boxes.
    if (treeNeedsBuild_) {
        tree_.Build(bounds_);
        treeNeedsBuild_ = false;
    } else if (moved) {
        tree_.Refit(bounds_);
    }
    syncedStamp_ = watched;
}

bool PhysicsWorld::ShapeIsStale(std::size_t index) const {
    const std::uint64_t taken = shapeStamps_[index];
    // Tested first because kNeverTaken is the largest value: no change stamp exceeds it, and the
    // loop would call the shape fresh.
    if (taken == kNeverTaken) return true;
    // A parent's move also moves the shape, so the whole chain is checked: a shape taken at stamp
    // 40 is stale if a grandparent changed at 43.
    for (const Transform* t = &colliders_[index]->transform(); t != nullptr; t = t->parent()) {
        if (t->changeStamp() > taken) return true;
    }
    return false;
}

void PhysicsWorld::AdvanceBodies() {
    // With a step of 0.02, a 0.05 s frame runs two steps and carries 0.01 over; a 1 s stall is cut
    // to 0.334 and runs 16.
    accumulated_ = std::min(accumulated_ + static_cast<double>(world_.deltaTime()), kMaxCatchUpSeconds);
    while (accumulated_ + kStepTolerance >= fixedDeltaTime_) {
        // The tolerance can leave this slightly below zero; the debt is carried into the next
        // frame, so no time is gained.
        accumulated_ -= fixedDeltaTime_;
        for (Rigidbody* body : bodies_) body->Step(static_cast<float>(fixedDeltaTime_));
    }
}

namespace Physics {

bool Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit) {
    return World::Current().Service<PhysicsWorld>().Raycast(ray, maxDistance, layerMask, hit);
}

bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    return World::Current().Service<PhysicsWorld>().SphereCast(ray, radius, hit, maxDistance, layerMask);
}

void SphereCastAll(const Ray& ray, float radius, float maxDistance, LayerMask layerMask,
                   std::vector<RaycastHit>& hits) {
    World::Current().Service<PhysicsWorld>().SphereCastAll(ray, radius, maxDistance, layerMask, hits);
}

}  // namespace Physics

}  // namespace kivo
