/*
 * Keeps the sphere's own radius and derives a world-space sphere from it and the object's
 * transform when asked, reporting each radius change through ShapeChanged.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace kivo {

void SphereCollider::SetRadius(float radius) {
    // A negative radius becomes 0.
    radius_ = std::max(radius, 0.0f);
    ShapeChanged();
}

WorldShape SphereCollider::ComputeWorldShape() const {
    // Mirrored objects have negative scales: without the absolute value, (-3, 1, 1) would pick 1
    // instead of 3.
    const Vec3 scale = glm::abs(transform().lossyScale());
    WorldShape shape;
    shape.kind = WorldShape::Kind::Sphere;
    shape.center = transform().TransformPoint(center());
    shape.radius = radius_ * std::max({scale.x, scale.y, scale.z});
    return shape;
}

}  // namespace kivo
