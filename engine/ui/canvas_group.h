#pragma once

#include "engine/core/component.h"

namespace kivo {

// Fades, disables or lets touches through a whole UI subtree at once. Groups
// nest: alphas multiply, and any group above that is not interactable or does
// not block raycasts applies to everything below it.
class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The product of the alphas of the enabled groups on the object and above it.
    static float GroupAlpha(const Transform& transform);
    // No enabled group on the object or above it forbids interaction.
    static bool AllowsInteraction(const Transform& transform);
};

// Clips the raycasts (and the drawing) of everything below it to its rectangle,
// as a scroll view's viewport does.
class RectMask final : public Behaviour {};

}  // namespace kivo
