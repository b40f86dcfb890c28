#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace kivo {

// Spins a bead for ever: each frame its local Euler angles become amount × axis, component
// by component, so the default axis (0, 0, 0) keeps it unrotated. Starts from its local x
// angle. The scene builder sets direction, speed and axis.
class BeadAnim : public Behaviour {
public:
    float direction = 0.0f;
    float speed = 0.0f;
    Vec3 axis{0.0f};
    // Degrees turned so far.
    float amount = 0.0f;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace kivo
