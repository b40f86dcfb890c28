/*
 * Clamps a box's size to zero or more and combines it with the object's transform into a world
 * shape.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/transform.h"

namespace kivo {

void BoxCollider::SetSize(const Vec3& size) {
    size_ = glm::max(size, Vec3(0.0f));
    ShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
    WorldShape shape;
    shape.kind = WorldShape::Kind::Box;
    shape.center = transform().TransformPoint(center());
    shape.axes = glm::mat3_cast(transform().rotation());
    // Mirroring keeps extents positive: size 2 at scale -3 gives 3.
    shape.halfExtents = size_ * 0.5f * glm::abs(transform().lossyScale());
    return shape;
}

}  // namespace kivo
