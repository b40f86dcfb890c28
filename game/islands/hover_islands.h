#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace kivo {

class RectTransform;

// Lets a UI element hover gently up and down about its place, by Perlin noise over time:
// within heightScale × 0.5 above and below its base. The base is taken three frames after
// the hover starts, once layout has settled; deactivating puts the element back on it, and
// activating starts the hover over from there, so it never jumps.
class HoverIslands : public Behaviour {
public:
    float heightScale = 15.0f;
    float perlinXMultiplier = 1.0f;
    float perlinYOffset = 0.0f;

    // The base anchored position the element hovers about.
    Vec2 anchorPosition{0.0f};

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    static constexpr int kSettlingFrames = 3;

    RectTransform* rect_ = nullptr;
    // Frames still to wait before the base is taken; the hover runs once it is 0.
    int settlingFrames_ = kSettlingFrames;
    bool hasAnchor_ = false;
};

}  // namespace kivo
