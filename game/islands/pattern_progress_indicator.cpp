/*
 * Lights a row of beads up to a given fraction.
 */
#include "game/islands/pattern_progress_indicator.h"

#include "engine/core/game_object.h"

namespace kivo {

void PatternProgressIndicator::SetProgressFromPercentage(float fraction) {
    // Five beads at 0.5 give 2.5, so beads 0, 1 and 2 show.
    const float lit = static_cast<float>(beads.size()) * fraction;
    for (std::size_t i = 0; i < beads.size(); ++i) {
        if (Image* bead = beads[i].Get()) bead->gameObject().SetActive(lit > static_cast<float>(i));
    }
}

}  // namespace kivo
