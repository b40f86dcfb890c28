/*
 * Integrates spin in fixed steps driven by PhysicsWorld, with which a body is registered while
 * enabled.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace kivo {

Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::OnEnable() { gameObject().world().Service<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() {
    gameObject().world().Service<PhysicsWorld>().Remove(*this);
    // Torque left from before disabling must not act on the first step after enabling again.
    pendingTorque_ = Vec3(0.0f);
}

void Rigidbody::Step(float seconds) {
    Transform& body = transform();
    const Quat orientation = body.rotation();
    if (pendingTorque_ != Vec3(0.0f)) {
        // Inertia is given along the body's own axes, so torque is divided there and the result
        // turned back to world axes. The floor avoids division by zero.
        const Vec3 localTorque = glm::inverse(orientation) * pendingTorque_;
        const Vec3 localInertia = glm::max(inertiaTensor, Vec3(1e-6f));
        angularVelocity += orientation * (localTorque / localInertia) * seconds;
        pendingTorque_ = Vec3(0.0f);
    }
    angularVelocity *= 1.0f / (1.0f + seconds * std::max(angularDrag, 0.0f));
    const float cap = std::max(maxAngularVelocity, 0.0f);
    float speed = glm::length(angularVelocity);
    if (speed > cap) {
        angularVelocity *= cap / speed;
        speed = cap;
    }
    if (speed <= 0.0f) return;
    const Quat spin = glm::angleAxis(speed * seconds, angularVelocity / speed);
    // Spin goes on the left because its axis is in world space; normalizing stops rounding drift.
    body.SetRotation(glm::normalize(spin * orientation));
}

}  // namespace kivo
