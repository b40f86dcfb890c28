/*
 * Keeps one scroll view in step with another: Start resolves both and subscribes, Follow writes
 * the scaled position, and OnDestroy unsubscribes.
 */
#include "game/islands/parallax_scroll_rect.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace kivo {

void ParallaxScrollRect::Start() {
    internalScrollRect = gameObject().GetComponent<ScrollRect>();
    if (!masterScrollRect) masterScrollRect = FindMaster();
    if (!masterScrollRect || !internalScrollRect) return;
    // The listener holds a Ref and tests it, so a call that arrives after this layer is destroyed
    // does nothing.
    const Ref<ParallaxScrollRect> self(this);
    listener_ = masterScrollRect->onValueChanged.AddListener([self](Vec2 position) {
        if (self) self->Follow(position);
    });
}

void ParallaxScrollRect::OnDestroy() {
    // A zero id means Start never subscribed, as when either scroll view was missing.
    if (masterScrollRect && listener_ != 0) masterScrollRect->onValueChanged.RemoveListener(listener_);
}

ScrollRect* ParallaxScrollRect::FindMaster() const {
    Transform* parent = transform().parent();
    Transform* grandParent = parent != nullptr ? parent->parent() : nullptr;
    if (grandParent == nullptr) return nullptr;
    for (Transform* child : grandParent->children()) {
        if (child->gameObject().name() == kMasterName) return child->gameObject().GetComponent<ScrollRect>();
    }
    return nullptr;
}

void ParallaxScrollRect::Follow(Vec2 masterPosition) {
    // At the default 0.25, a master position of 0.8 gives 0.2 here.
    if (internalScrollRect) internalScrollRect->SetNormalizedPosition(masterPosition * parallaxModifier);
}

}  // namespace kivo
