/*
 * Looks through all layers for a transition naming the trigger; an empty name, which marks a
 * transition without one, never matches.
 */
#include "engine/anim/animator_controller.h"

namespace kivo {

bool AnimatorController::HasTrigger(std::string_view name) const {
    if (name.empty()) return false;
    for (const AnimatorLayer& layer : layers) {
        for (const AnimatorTransition& transition : layer.transitions) {
            if (transition.trigger == name) return true;
        }
    }
    return false;
}

}  // namespace kivo
