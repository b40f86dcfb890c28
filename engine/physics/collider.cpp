/*
 * Registers a collider with the physics world while enabled and reports its shape changes there.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace kivo {

void Collider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::OnEnable() { gameObject().world().Service<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() { gameObject().world().Service<PhysicsWorld>().Remove(*this); }

void Collider::ShapeChanged() {
    // Unregistered colliders have index -1 and need no mark, since Add marks them stale.
    if (bodyIndex_ >= 0) gameObject().world().Service<PhysicsWorld>().MarkShapeChanged(*this);
}

}  // namespace kivo
