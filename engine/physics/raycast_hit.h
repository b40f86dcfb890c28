#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/physics/collider.h"

namespace kivo {

// The first thing a cast met. The object is the collider's own object: named things carry
// their colliders themselves.
struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point{0.0f};   // on the collider's surface
    Vec3 normal{0.0f};  // of that surface, unit length
    float distance = 0.0f;  // travelled along the ray (by the sphere's centre for a sphere cast)

    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

}  // namespace kivo
