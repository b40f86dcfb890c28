#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace kivo {

// Swings its object about the local up axis between 100° and 260° while doRotation is set.
// speed × direction must be negative for a swing: with it positive the angle runs away (the
// scene gives each Rotator the sign it needs). The scene builder sets direction, speed,
// offset (the starting angle) and, to start it, doRotation.
class Rotator : public Behaviour {
public:
    static constexpr float kLowerBound = 100.0f;
    static constexpr float kUpperBound = 260.0f;

    std::int32_t direction = 1;
    float speed = 1.0f;
    float offset = 0.0f;
    // The current angle about the local up axis, in degrees.
    float amount = 0.0f;
    bool doRotation = false;
    // On the way back up, from the lower bound to the upper one.
    bool negDir = false;

    // Sets doRotation, for scene events; the behaviour's own enabled flag is Behaviour::SetEnabled.
    void SetEnabled(bool rotating) { doRotation = rotating; }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace kivo
