/*
 * Wraps glm's left-handed matrix builders, taking the vertical field of view in degrees and
 * converting it to the radians glm expects.
 */
#include "engine/math/view_matrices.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace kivo {

Mat4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, nearPlane, farPlane);
}

Mat4 LookAtMatrix(const Vec3& eye, const Vec3& target, const Vec3& up) { return glm::lookAtLH(eye, target, up); }

}  // namespace kivo
