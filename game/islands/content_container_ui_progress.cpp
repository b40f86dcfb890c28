#include "game/islands/content_container_ui_progress.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"

namespace kivo {

void ContentContainerUIProgress::SetProgress(std::int32_t completedCount) {
    const auto beads = static_cast<std::int32_t>(beadProgressIndicators.size());
    const std::int32_t lit = std::min(completedCount, beads);
    for (std::int32_t i = 0; i < beads; ++i) {
        if (Image* bead = beadProgressIndicators[static_cast<std::size_t>(i)].Get()) bead->gameObject().SetActive(i < lit);
    }
}

Tween ContentContainerUIProgress::TweenInBeadAtIndex(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(beadProgressIndicators.size())) return {};
    Image* bead = beadProgressIndicators[static_cast<std::size_t>(index)].Get();
    if (bead == nullptr) return {};
    bead->gameObject().SetActive(true);
    Transform& beadTransform = bead->transform();
    const Vec3 scale = beadTransform.localScale();
    return Tweens().Scale(beadTransform, scale, 2.0f).From(Vec3(0.5f)).SetEase(Ease::OutElastic);
}

}  // namespace kivo
