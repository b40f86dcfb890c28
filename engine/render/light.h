#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace kivo {

enum class LightType {
    Directional,  // along the object's +z, from everywhere
    Point,        // from the object's position, fading out at range
};

// A light of the Lit and Fluorescent shaders while enabled on an active object.
class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;  // point lights

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kivo
