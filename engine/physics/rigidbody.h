#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace kivo {

// A body that only spins: each fixed step (PhysicsWorld::fixedDeltaTime, 0.02 s) it takes the
// torque added since the last step, is damped, is held to its speed cap, and turns its
// transform's world rotation.
class Rigidbody : public Behaviour {
public:
    static constexpr float kDefaultMaxAngularVelocity = 7.0f;
    static constexpr float kDefaultAngularDrag = 0.05f;

    // World axes, radians per second.
    Vec3 angularVelocity{0.0f};
    // The largest angular speed, radians per second.
    float maxAngularVelocity = kDefaultMaxAngularVelocity;
    // Each step multiplies the angular velocity by 1 / (1 + step × angularDrag).
    float angularDrag = kDefaultAngularDrag;
    // Principal moments of inertia about the body's own axes. With the default (1, 1, 1) a torque
    // of 1 held for one second adds 1 radian per second.
    Vec3 inertiaTensor{1.0f};

    // A torque about world axes acting through the next fixed step: it adds
    // inverse inertia × torque × step to the angular velocity.
    void AddTorque(const Vec3& torque) { pendingTorque_ += torque; }

    Quat rotation() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Step(float seconds);

    Vec3 pendingTorque_{0.0f};
};

}  // namespace kivo
