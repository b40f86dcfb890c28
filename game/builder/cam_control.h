#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace kivo {

// The placement of one pegboard, on its back plate: where the builder's main camera and the
// plate itself go (local positions), and the plate's turn as Euler angles in degrees.
class CamControl : public Behaviour {
public:
    Vec3 camPos{0.0f};
    Vec3 platePos{0.0f};
    Vec3 plateRot{0.0f};

    const Vec3& GetCamPos() const { return camPos; }
    const Vec3& GetPlatePos() const { return platePos; }
    const Vec3& GetPlateRot() const { return plateRot; }
};

}  // namespace kivo
