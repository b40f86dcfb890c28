#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/math/types.h"
#include "engine/render/render_texture.h"

namespace kivo {

enum class CameraClearFlags {
    SolidColor,  // fill with backgroundColor and clear depth
    Depth,       // keep the picture of cameras drawn before, clear depth
    Nothing,
};

// A perspective camera looking along its +z. Enabled cameras on active objects draw every frame,
// lowest depth first, into their target texture or the screen. Screen points are in pixels from
// the bottom-left corner of the camera's target.
class Renderer;

class Camera : public Behaviour {
public:
    // The enabled camera on an active object marked isMain that was enabled first; none if
    // there is no such camera.
    static Camera* main();

    bool isMain = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    LayerMask cullingMask = kAllLayers;
    float depth = 0.0f;
    // None draws to the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // Solid-colour surfaces that fill this camera's whole view behind all else (a backdrop): the
    // first of them that would be drawn is cleared to instead, in its material's colour, which
    // costs a fraction of painting every pixel.
    std::vector<Ref<Renderer>> backdrops;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 projectionMatrix() const;
    // The camera's pose inverted; its scale plays no part.
    Mat4 worldToCameraMatrix() const;

    // The world point at (x, y) on the screen, screen.z units in front of the camera along its view axis.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // Pixels (x, y) and the distance in front of the camera along its view axis (negative behind it);
    // a point level with the camera has no place on the screen and gives (0, 0, 0).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vec2& screen) const;

    // Draws this camera once now, whether or not it is enabled.
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The point on the view axis plane at the given depth, in the camera's own frame.
    Vec3 ScreenToCameraPoint(const Vec2& screen, float depth) const;
};

}  // namespace kivo
