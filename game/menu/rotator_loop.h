#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace kivo {

// Spins its object about the local up axis for ever while doRotation is set, keeping its x
// and z angles. The scene builder sets direction, speed, offset (the starting angle) and
// doRotation.
class RotatorLoop : public Behaviour {
public:
    std::int32_t direction = 1;
    float speed = 1.0f;
    float offset = 0.0f;
    bool doRotation = false;
    // The current angle about the local up axis, in degrees within [0, 360).
    float amount = 0.0f;

    // Sets doRotation, for scene events; the behaviour's own enabled flag is Behaviour::SetEnabled.
    void SetEnabled(bool rotating) { doRotation = rotating; }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace kivo
