/*
 * Passes each call on to the rings in the list, skipping unset references so that one missing ring
 * does not stop the rest.
 */
#include "game/islands/island_radial_progress_controller.h"

namespace kivo {

void IslandRadialProgressController::HandleIntro() {
    for (const Ref<IslandRadialProgress>& ring : radialProgessElements) {
        if (ring) ring->HandleIntro();
    }
}

void IslandRadialProgressController::DoReset() {
    for (const Ref<IslandRadialProgress>& ring : radialProgessElements) {
        if (ring) ring->ResetScaleAndPosition();
    }
}

}  // namespace kivo
