/*
 * Combines the settings of the enabled canvas groups on an object and its ancestors, by a walk up
 * to the root that hands each one to a visitor.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/ui/final_component.h"

namespace kivo {
namespace {

template <class Visit>
void ForEachEnabledGroup(const Transform& transform, Visit visit) {
    for (const Transform* t = &transform; t != nullptr; t = t->parent()) {
        const CanvasGroup* group = GetFinalComponent<CanvasGroup>(t->gameObject());
        if (group != nullptr && group->enabled()) visit(*group);
    }
}

}  // namespace

float CanvasGroup::GroupAlpha(const Transform& transform) {
    float alpha = 1.0f;
    // Clamped per group before multiplying, so an alpha of 2 above one of 0.5 gives 0.5, not 1.
    ForEachEnabledGroup(transform, [&](const CanvasGroup& group) { alpha *= std::clamp(group.alpha, 0.0f, 1.0f); });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const Transform& transform) {
    bool allowed = true;
    ForEachEnabledGroup(transform, [&](const CanvasGroup& group) { allowed = allowed && group.interactable; });
    return allowed;
}

}  // namespace kivo
