#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace kivo {

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: a state that holds still
    float speed = 1.0f;
};

// From a state (or from any state when `from` is empty) to another. It fires when its trigger is set
// (if it names one) and, with an exit time, once the state's normalized time has reached it;
// a transition with neither never fires. Firing uses up the trigger and starts the new state at
// its beginning at once, without blending.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    // The state a layer starts in; the first state when empty.
    std::string defaultState;
};

// An animation state machine shared by the animators that play it. Later layers override what
// earlier ones animate. The triggers are those its transitions name.
struct AnimatorController {
    std::vector<AnimatorLayer> layers;

    bool HasTrigger(std::string_view name) const;
};

}  // namespace kivo
