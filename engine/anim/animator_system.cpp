/*
 * Keeps the list of enabled animators, which add and remove themselves, and advances them once per
 * frame in the order they were added.
 */
#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace kivo {

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
    world_.OnPhase(FramePhase::Advance, kAdvanceOrder, [this] { AdvanceAll(); });
}

void AnimatorSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

// A bound setter may switch animators off mid-advance: their slots are emptied and dropped after.
void AnimatorSystem::Remove(Animator& animator) {
    const auto found = std::find(animators_.begin(), animators_.end(), &animator);
    if (found == animators_.end()) return;
    if (advancing_) {
        *found = nullptr;
    } else {
        animators_.erase(found);
    }
}

void AnimatorSystem::AdvanceAll() {
    advancing_ = true;
    const float seconds = world_.deltaTime();
    // Indexing survives a setter that enables another animator, since adding may reallocate the
    // list; the newcomer is advanced in this same pass.
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        if (animators_[i] != nullptr) animators_[i]->Advance(seconds);
    }
    advancing_ = false;
    // Cleared slots can go now that no index depends on them.
    std::erase(animators_, nullptr);
}

}  // namespace kivo
