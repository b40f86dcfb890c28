/*
 * Fits a root overlay canvas to the screen and computes its scale factor. Enabling registers the
 * canvas with the updater, whose passes call UpdateGeometry again, and disabling removes it. A
 * world-space or nested canvas is registered too, but UpdateGeometry leaves its transform alone.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/screen.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/canvas_updater.h"
#include "engine/ui/event_system.h"

namespace kivo {

RectTransform* Canvas::rectTransform() const { return AsRectTransform(&transform()); }

bool Canvas::isRootOverlay() const {
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay) return false;
    for (Transform* up = transform().parent(); up != nullptr; up = up->parent()) {
        if (up->gameObject().GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

void Canvas::ForceUpdateCanvases() { World::Current().Service<CanvasUpdater>().UpdateCanvases(); }

void Canvas::Awake() {
    if (rectTransform() == nullptr) Log::Error("The canvas \"" + gameObject().name() + "\" needs a RectTransform");
    // UI needs its event system to be hit by touches, and its renderer to be seen.
    gameObject().world().Service<EventSystem>();
    gameObject().world().Service<CanvasRenderer>();
}

void Canvas::OnEnable() {
    enableSerial_ = gameObject().world().Service<CanvasUpdater>().Register(this);
    // Fitted at once, so the size and scale factor do not wait for the updater's next pass.
    UpdateGeometry();
}

void Canvas::OnDisable() { gameObject().world().Service<CanvasUpdater>().Unregister(this); }

float Canvas::ComputeScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // With a reference of 1024 by 768, a screen of 2048 by 768 gives ratios 1 and 0 here; a match
    // of 0.5 blends them to 0.5, a factor of about 1.41. A zero width gives minus infinity, which
    // can turn the blend into NaN even at match 1, so the caller checks the result.
    const float widthRatio = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float heightRatio = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    return std::exp2(widthRatio + (heightRatio - widthRatio) * matchWidthOrHeight);
}

void Canvas::UpdateGeometry() {
    RectTransform* rect = rectTransform();
    if (rect == nullptr || renderMode != CanvasRenderMode::ScreenSpaceOverlay || !isRootOverlay()) return;
    const float scale = ComputeScaleFactor();
    if (!(scale > 0.0f) || !std::isfinite(scale)) return;  // a zero-sized screen while a window minimises
    scaleFactor_ = scale;
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    rect->SetPivot(Vec2(0.5f));
    // The size is in canvas units, so the scale set next brings it back to pixels: 1536 pixels at
    // scale 2 become 768 units.
    rect->SetSizeDelta(screen / scale);
    rect->SetLocalScale(Vec3(scale, scale, 1.0f));
    rect->SetRotation(kIdentityRotation);
    rect->SetPosition(Vec3(screen * 0.5f, 0.0f));
}

}  // namespace kivo
