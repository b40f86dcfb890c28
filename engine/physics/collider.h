#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/physics/shape_casts.h"

namespace kivo {

class PhysicsWorld;

// A shape that casts can hit, on its object's layer, placed by its object's transform (scale
// and rotation included). Only colliders on active objects, and enabled, are hit.
class Collider : public Behaviour {
public:
    // In the object's own frame.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    // The shape as it stands in the world now.
    virtual WorldShape ComputeWorldShape() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when a size changes, so casts see the new shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    Vec3 center_{0.0f};
    int bodyIndex_ = -1;
};

}  // namespace kivo
