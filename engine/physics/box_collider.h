#pragma once

#include "engine/physics/collider.h"

namespace kivo {

// A box along the object's axes. Under a non-uniformly scaled, rotated parent the world shape
// is taken as a box along the object's world axes sized by its world scale.
class BoxCollider : public Collider {
public:
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);

    WorldShape ComputeWorldShape() const override;

private:
    Vec3 size_{1.0f};
};

}  // namespace kivo
