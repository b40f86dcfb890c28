/*
 * Converts between script and engine pixels and finds where an object appears on the screen. A UI
 * element is measured by the corners of its rectangle, another object by its collider. Corners on
 * an overlay canvas are taken as pixels directly; other points go through the main camera. The box
 * around the resulting points is the object's area, and a UI element is tapped at the centre of
 * that box.
 */
#include "engine/app/screen_points.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace kivo {
namespace {

float ScreenHeight() { return static_cast<float>(Screen::height()); }

// Screen-space overlay canvases put world units on screen pixels; everything else is in the
// world, seen by the main camera.
bool OnOverlayCanvas(const GameObject& object) {
    const Canvas* root = nullptr;
    for (Transform* up = &object.transform(); up != nullptr; up = up->parent()) {
        // The walk goes on to the top of the hierarchy, so the outermost canvas decides, whatever
        // the render mode of a nested one.
        if (const auto* canvas = up->gameObject().GetComponent<Canvas>()) root = canvas;
    }
    return root != nullptr && root->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
}

// False when a point lies behind the camera (or there is no camera).
bool Project(std::span<const Vec3> world, std::span<Vec2> screen) {
    const Camera* camera = Camera::main();
    if (camera == nullptr) return false;
    for (std::size_t i = 0; i < world.size(); ++i) {
        const Vec3 projected = camera->WorldToScreenPoint(world[i]);
        // One point at or behind the camera fails the whole call, and the points before it have
        // then already been written to screen.
        if (projected.z <= 0.0f) return false;
        screen[i] = Vec2(projected);
    }
    return true;
}

PixelRect Enclosing(std::span<const Vec2> points) {
    // Needs at least one point, since the first is read before the loop.
    Vec2 low = points[0];
    Vec2 high = points[0];
    for (const Vec2& point : points) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return PixelRect{low.x, low.y, high.x - low.x, high.y - low.y};
}

std::optional<PixelRect> UiRect(const GameObject& object, const RectTransform& rect) {
    const std::array<Vec3, 4> corners = rect.GetWorldCorners();
    std::array<Vec2, 4> screen{};
    if (OnOverlayCanvas(object)) {
        std::transform(corners.begin(), corners.end(), screen.begin(), [](const Vec3& c) { return Vec2(c); });
    } else if (!Project(corners, screen)) {
        return std::nullopt;
    }
    return Enclosing(screen);
}

std::array<Vec3, 8> BoxCorners(const Bounds& box) {
    std::array<Vec3, 8> corners{};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose min or max for each axis: i = 5, binary 101, gives max x, min y and
        // max z.
        corners[i] = Vec3((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z);
    }
    return corners;
}

std::string Named(const GameObject& object) { return "\"" + object.name() + "\""; }

}  // namespace

// The flip undoes itself: on a screen 1080 high, y = 100 becomes 980 and 980 becomes 100.
Vec2 ScriptToScreenPoint(Vec2 scriptPoint) { return {scriptPoint.x, ScreenHeight() - scriptPoint.y}; }

Vec2 ScreenToScriptPoint(Vec2 screenPoint) { return {screenPoint.x, ScreenHeight() - screenPoint.y}; }

// The rectangle's origin moves from its bottom edge to its top edge: on a screen 1080 high, y =
// 100 with height 50 becomes y = 930.
PixelRect ScreenToScriptRect(const PixelRect& r) { return {r.x, ScreenHeight() - (r.y + r.height), r.width, r.height}; }

PointResult ObjectScreenPoint(const GameObject& object) {
    if (const RectTransform* rect = AsRectTransform(&object.transform())) {
        const std::optional<PixelRect> area = UiRect(object, *rect);
        if (!area) return PointResult::Missing(Named(object) + " is behind the main camera, or there is none");
        return PointResult::Found(Vec2(area->x + area->width * 0.5f, area->y + area->height * 0.5f));
    }
    const auto* collider = object.GetComponent<Collider>();
    if (collider == nullptr) return PointResult::Missing(Named(object) + " is neither a UI element nor has a collider");
    const std::array<Vec3, 1> centre{collider->ComputeWorldShape().center};
    std::array<Vec2, 1> screen{};
    // Project also fails without a camera, so this test comes first to give that case its own
    // message.
    if (Camera::main() == nullptr) return PointResult::Missing("there is no main camera to see " + Named(object));
    if (!Project(centre, screen)) return PointResult::Missing(Named(object) + " is behind the main camera");
    return PointResult::Found(screen[0]);
}

std::optional<PixelRect> ObjectScreenRect(const GameObject& object) {
    if (const RectTransform* rect = AsRectTransform(&object.transform())) return UiRect(object, *rect);
    const auto* collider = object.GetComponent<Collider>();
    if (collider == nullptr) return std::nullopt;
    // All eight corners must be in front of the camera, so an object that reaches behind it can
    // have a tap point but no rectangle.
    const std::array<Vec3, 8> corners = BoxCorners(WorldBounds(collider->ComputeWorldShape()));
    std::array<Vec2, 8> screen{};
    if (!Project(corners, screen)) return std::nullopt;
    return Enclosing(screen);
}

}  // namespace kivo
