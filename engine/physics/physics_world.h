#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/ray.h"
#include "engine/physics/bounding_volume_tree.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/raycast_hit.h"

namespace kivo {

class Collider;
class Rigidbody;

// The world's colliders and spinning bodies. Casts see every enabled collider on an active
// object as it stands at the moment of the cast; bodies spin on a fixed step in the frame's
// advance phase, after the tweens.
class PhysicsWorld : public WorldService {
public:
    static constexpr double kDefaultFixedDeltaTime = 0.02;
    static constexpr int kAdvanceOrder = 10;

    explicit PhysicsWorld(World& world);

    // The first collider on a layer of layerMask that the ray enters within maxDistance.
    bool Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit);
    // The first collider that a sphere of the radius, moved along the ray, touches.
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask layerMask);
    // Every collider on a layer of layerMask that the sphere touches within maxDistance, in no
    // particular order. Reuses hits, so a caller that keeps it allocates nothing once it is big enough.
    void SphereCastAll(const Ray& ray, float radius, float maxDistance, LayerMask layerMask,
                       std::vector<RaycastHit>& hits);

    double fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(double seconds);
    int colliderCount() const { return static_cast<int>(colliders_.size()); }

private:
    friend class Collider;
    friend class Rigidbody;
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkShapeChanged(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    bool Cast(const Ray& ray, float radius, float maxDistance, LayerMask layerMask, RaycastHit& hit);
    // Brings world shapes and the tree up to date with every transform change since the last cast.
    void Sync();
    bool ShapeIsStale(std::size_t index) const;
    void AdvanceBodies();

    World& world_;
    std::vector<Collider*> colliders_;
    std::vector<WorldShape> shapes_;
    std::vector<Bounds> bounds_;
    std::vector<std::uint64_t> shapeStamps_;  // the latest transform stamp when each shape was taken
    BoundingVolumeTree tree_;
    bool treeNeedsBuild_ = false;
    std::uint64_t syncedStamp_ = std::numeric_limits<std::uint64_t>::max();

    std::vector<Rigidbody*> bodies_;
    double fixedDeltaTime_ = kDefaultFixedDeltaTime;
    double accumulated_ = 0.0;
};

// Shorthands on the current world's physics.
namespace Physics {
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
bool Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit);
bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                LayerMask layerMask = kAllLayers);
void SphereCastAll(const Ray& ray, float radius, float maxDistance, LayerMask layerMask,
                   std::vector<RaycastHit>& hits);
}  // namespace Physics

}  // namespace kivo
