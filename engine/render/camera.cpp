/*
 * Converts between world space, the camera's own frame and pixels of its target, and hands drawing
 * to the world's RenderSystem. The conversions read the transform, field of view and target size
 * afresh on each call, so nothing needs refreshing after a change. ScreenToCameraPoint is the
 * shared step behind ScreenToWorldPoint and ScreenPointToRay, and WorldToScreenPoint runs the same
 * arithmetic backwards, so the two directions must change together. Enabling adds the camera to
 * the RenderSystem and disabling removes it.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/screen.h"
#include "engine/math/view_matrices.h"
#include "engine/render/render_system.h"

namespace kivo {

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    // None without a current world as well, so callers must check the result.
    return world != nullptr ? world->Service<RenderSystem>().mainCamera() : nullptr;
}

// At least 1, so that aspect() and the pixel conversions never divide by zero when the target has
// no size.
int Camera::pixelWidth() const { return std::max(targetTexture != nullptr ? targetTexture->width() : Screen::width(), 1); }

int Camera::pixelHeight() const {
    return std::max(targetTexture != nullptr ? targetTexture->height() : Screen::height(), 1);
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::projectionMatrix() const { return PerspectiveMatrix(fieldOfView, aspect(), nearClipPlane, farClipPlane); }

Mat4 Camera::worldToCameraMatrix() const {
    // Built from position and rotation alone: a scaled object would otherwise stretch the view.
    const Mat4 pose = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

Vec3 Camera::ScreenToCameraPoint(const Vec2& screen, float depth) const {
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Maps pixels 0 to width onto -1 to 1: pixel 600 of 800 gives 0.5.
    const float ndcX = 2.0f * screen.x / static_cast<float>(pixelWidth()) - 1.0f;
    const float ndcY = 2.0f * screen.y / static_cast<float>(pixelHeight()) - 1.0f;
    // The vector has a z of 1 before scaling, so depth is measured along the view axis and not
    // along the slanted line to the pixel.
    return Vec3(ndcX * halfHeight * aspect(), ndcY * halfHeight, 1.0f) * depth;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return transform().position() + transform().rotation() * ScreenToCameraPoint(Vec2(screen), screen.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    // Undoes the pose in reverse order: the position is subtracted first, then the rotation is
    // taken back.
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The divisions below need a depth other than zero. A negative one passes through, and the
    // sign of z tells the caller that the point is behind.
    if (local.z == 0.0f) return Vec3(0.0f);
    const float ndcX = local.x / (local.z * halfHeight * aspect());
    const float ndcY = local.y / (local.z * halfHeight);
    return Vec3((ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
                (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), local.z);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec3 along = ScreenToCameraPoint(screen, 1.0f);
    const Quat rotation = transform().rotation();
    // As along has a z of 1, scaling it by nearClipPlane puts the origin on the near plane for
    // every pixel, towards the corners as well as in the centre.
    return Ray(transform().position() + rotation * (along * nearClipPlane), rotation * along);
}

void Camera::Render() { gameObject().world().Service<RenderSystem>().RenderCamera(*this); }

void Camera::OnEnable() { gameObject().world().Service<RenderSystem>().Add(*this); }

void Camera::OnDisable() { gameObject().world().Service<RenderSystem>().Remove(*this); }

}  // namespace kivo
