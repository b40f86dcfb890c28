#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace kivo {

enum class CanvasRenderMode {
    ScreenSpaceOverlay,  // covers the screen; drawn over the cameras and hit by touches
    WorldSpace,          // placed in the world like any object; shown only, never hit
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a UI tree, on an object with a RectTransform. A screen-space
// canvas covers the screen: it sits at the screen's centre with its scale
// factor as scale, so world units under it are screen pixels and one canvas
// unit is scaleFactor pixels.
class Canvas final : public Behaviour {
public:
    // Sprites at this many pixels per unit show one sprite pixel per canvas unit.
    static constexpr float kReferencePixelsPerUnit = 100.0f;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    // Higher orders are drawn later, over lower ones.
    int sortingOrder = 0;

    // Scale with screen size: the scale factor blends the ratios of the
    // screen's width and height to the reference resolution, in logarithmic
    // space, by matchWidthOrHeight (0 width, 1 height). Our scenes are laid out
    // 768 units high at any aspect ratio, so by default the height decides and
    // the canvas is as wide as the screen's aspect ratio makes it.
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1024.0f, 768.0f};
    float matchWidthOrHeight = 1.0f;
    float constantScaleFactor = 1.0f;

    float scaleFactor() const { return scaleFactor_; }
    RectTransform* rectTransform() const;
    // A screen-space canvas that is not inside another canvas.
    bool isRootOverlay() const;

    // Recomputes every canvas's size and scale and every layout now.
    static void ForceUpdateCanvases();

    // Fits the canvas to the screen (run by the canvas updater).
    void UpdateGeometry();
    std::uint64_t enableSerial() const { return enableSerial_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float ComputeScaleFactor() const;

    float scaleFactor_ = 1.0f;
    std::uint64_t enableSerial_ = 0;
};

}  // namespace kivo
