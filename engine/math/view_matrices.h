#pragma once

#include "engine/math/types.h"

namespace kivo {

// Left-handed camera matrices: the camera looks along +z, clip depth runs -1 (near) to 1 (far).
Mat4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane);
Mat4 LookAtMatrix(const Vec3& eye, const Vec3& target, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));

}  // namespace kivo
