/*
 * Checks the two camera matrices by what they do to points: the look-at view must undo a camera
 * pose built with LookRotation, and the perspective projection must map the near and far planes to
 * -1 and 1 for a camera facing +z.
 */
#include "engine/math/view_matrices.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/math/rotation.h"

namespace kivo {
namespace {

// Divides by w after the transform, so a point that maps to w = 0 has no valid result.
Vec3 Project(const Mat4& m, const Vec3& point) {
    Vec4 clip = m * Vec4(point, 1.0f);
    return Vec3(clip) / clip.w;
}

TEST(LookAtMatrix, IsTheInverseOfACameraPosedByLookRotation) {
    Vec3 eye(2.0f, 3.0f, -10.0f);
    Vec3 target(0.0f, 0.5f, 0.0f);
    Mat4 pose = glm::translate(Mat4(1.0f), eye) * glm::mat4_cast(LookRotation(target - eye));
    Mat4 view = LookAtMatrix(eye, target);
    // glm stores matrices by column, hence the [column][row] indexing below.
    Mat4 product = view * pose;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(product[column][row], column == row ? 1.0f : 0.0f, 1e-5f);
    }
}

TEST(PerspectiveMatrix, MapsTheViewFrustumAlongPlusZ) {
    Mat4 projection = PerspectiveMatrix(60.0f, 16.0f / 9.0f, 0.3f, 100.0f);
    EXPECT_NEAR(Project(projection, {0, 0, 0.3f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(Project(projection, {0, 0, 100.0f}).z, 1.0f, 1e-4f);
    Vec3 upperRight = Project(projection, {1.0f, 1.0f, 10.0f});
    EXPECT_GT(upperRight.x, 0.0f);
    EXPECT_GT(upperRight.y, 0.0f);
    // The top edge of a 60-degree field of view: y = tan(30 degrees) at distance one.
    EXPECT_NEAR(Project(projection, {0, 0.57735027f, 1.0f}).y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace kivo
