#pragma once

#include "engine/core/component.h"

namespace kivo {

// A bloom on the picture of the camera on the same object while this is enabled: what is
// brighter than the threshold spreads a soft glow around it (the fluorescent beads in the dark).
class GlowEffect : public Behaviour {
public:
    float threshold = 0.8f;  // brightness, 0…1, from which pixels glow
    float intensity = 1.0f;  // strength of the added glow
    float radius = 0.02f;    // spread, as a share of the picture's height
};

}  // namespace kivo
