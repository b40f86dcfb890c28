/*
 * Update counts down after each enable, then takes the current position as the base and offsets
 * only y from it.
 */
#include "game/islands/hover_islands.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/noise.h"
#include "engine/ui/rect_transform.h"

namespace kivo {

void HoverIslands::Start() { rect_ = AsRectTransform(&transform()); }

// Before the first base is taken the element stays where the scene put it.
void HoverIslands::OnEnable() {
    if (rect_ != nullptr && hasAnchor_) rect_->SetAnchoredPosition(anchorPosition);
    settlingFrames_ = kSettlingFrames;
}

void HoverIslands::OnDisable() {
    if (rect_ != nullptr && hasAnchor_) rect_->SetAnchoredPosition(anchorPosition);
}

void HoverIslands::Update() {
    if (rect_ == nullptr) return;
    if (settlingFrames_ > 0) {
        // From 3, two updates return here; the third takes the base and already hovers.
        if (--settlingFrames_ > 0) return;
        anchorPosition = rect_->anchoredPosition();
        hasAnchor_ = true;
    }
    // With heightScale 15, noise 0.5 leaves the element on its base and noise 1 lifts it 7.5.
    const float noise = PerlinNoise(Time::time() * perlinXMultiplier, perlinYOffset);
    rect_->SetAnchoredPosition({anchorPosition.x, anchorPosition.y + heightScale * noise - heightScale * 0.5f});
}

}  // namespace kivo
