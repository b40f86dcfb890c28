#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace kivo {

// A row of progress beads: one bead per pattern of a pack, lit for each completed one. On a
// pack of the island asset (or below it), and as the selection screen's bead row.
class ContentContainerUIProgress : public Behaviour {
public:
    // Set by the asset or scene: the bead images in pattern order.
    std::vector<Ref<Image>> beadProgressIndicators;

    // Shows beads 0 … count − 1 and hides the others; a count past the beads lights them all.
    void SetProgress(std::int32_t completedCount);
    // Shows bead index and grows it from half size to its own scale with an elastic bounce;
    // an index without a bead gives an inactive tween.
    Tween TweenInBeadAtIndex(std::int32_t index);
};

}  // namespace kivo
