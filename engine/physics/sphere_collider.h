#pragma once

#include "engine/physics/collider.h"

namespace kivo {

// A sphere; its world radius is the radius times the largest of the object's world scales.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    WorldShape ComputeWorldShape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace kivo
