/*
 * Shows a pack's progress by switching bead objects on and off, and can bring in a single bead
 * with a tween. Missing beads are skipped.
 */
#include "game/islands/content_container_ui_progress.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"

namespace kivo {

void ContentContainerUIProgress::SetProgress(std::int32_t completedCount) {
    for (std::size_t i = 0; i < beadProgressIndicators.size(); ++i) {
        Image* bead = beadProgressIndicators[i].Get();
        // The signed comparison makes a negative count hide every bead.
        if (bead != nullptr) bead->gameObject().SetActive(static_cast<std::int32_t>(i) < completedCount);
    }
}

Tween ContentContainerUIProgress::TweenInBeadAtIndex(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(beadProgressIndicators.size())) return {};
    Image* bead = beadProgressIndicators[static_cast<std::size_t>(index)].Get();
    if (bead == nullptr) return {};
    bead->gameObject().SetActive(true);
    Transform& beadTransform = bead->transform();
    // Read before the tween is built, as it is the end value; the start is an absolute 0.5, which
    // is half size for a bead of scale 1.
    const Vec3 scale = beadTransform.localScale();
    return Tweens().Scale(beadTransform, scale, 2.0f).From(Vec3(0.5f)).SetEase(Ease::OutElastic);
}

}  // namespace kivo
