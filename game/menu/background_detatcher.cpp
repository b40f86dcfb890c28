/*
 * Moves its object up two levels at start; the sibling index is set after the move because it
 * counts among the new parent's children.
 */
#include "game/menu/background_detatcher.h"

#include "engine/core/transform.h"

namespace kivo {

void BackgroundDetatcher::Start() {
    Transform* parent = transform().parent();
    Transform* grandparent = parent != nullptr ? parent->parent() : nullptr;
    if (grandparent == nullptr) return;
    transform().SetParent(grandparent->parent(), /*keepWorld=*/true);
    transform().SetSiblingIndex(kSiblingIndex);
}

}  // namespace kivo
