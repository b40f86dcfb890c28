#include "game/islands/hover_islands.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/noise.h"
#include "engine/ui/rect_transform.h"

namespace kivo {

void HoverIslands::Start() {
    rect_ = AsRectTransform(&transform());
    StartHover();
}

// Before Start there is no base yet: the first activation leaves the element where the scene
// put it, and Start begins the hover.
void HoverIslands::OnEnable() {
    if (rect_ == nullptr || hovering_) return;
    if (hasAnchor_) rect_->SetAnchoredPosition(anchorPosition);
    StartHover();
}

void HoverIslands::OnDisable() {
    if (rect_ != nullptr && hasAnchor_) rect_->SetAnchoredPosition(anchorPosition);
    if (hovering_) StopCoroutine(hover_);
    hovering_ = false;
}

void HoverIslands::StartHover() {
    if (rect_ == nullptr || hovering_) return;
    hovering_ = true;
    hover_ = StartCoroutine(Hover());
}

Routine HoverIslands::Hover() {
    for (int frame = 0; frame < 3; ++frame) co_await NextFrame();
    anchorPosition = rect_->anchoredPosition();
    hasAnchor_ = true;
    while (true) {
        const float noise = PerlinNoise(Time::time() * perlinXMultiplier, perlinYOffset);
        rect_->SetAnchoredPosition({anchorPosition.x, anchorPosition.y + heightScale * noise - heightScale * 0.5f});
        co_await NextFrame();
    }
}

}  // namespace kivo
