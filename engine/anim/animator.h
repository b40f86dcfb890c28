#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kivo {

class Transform;

struct AnimatorStateInfo {
    int shortNameHash = 0;  // Animator::StringToHash of the state's name
    // Time in the state over the clip's length: past 1 once a clip that does not loop has played
    // through, and counting the rounds of one that loops.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;

    bool IsName(std::string_view name) const;
};

// Plays an AnimatorController on its object tree: each layer is in one state, whose clip poses
// the transforms and the bound numbers each frame in the advance phase (after the tweens and the
// spinning bodies, before LateUpdate). Enabling starts every layer over in its default state;
// triggers already set stay set until a transition uses them.
class Animator : public Behaviour {
public:
    // FNV-1a (32 bits) of the name's bytes; names are compared by it.
    static int StringToHash(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // It has a controller and is enabled on an active object.
    bool isInitialized() const;

    // Multiplies every state's speed.
    float speed = 1.0f;

    // Switches the layer to the state at once, at the normalized time, and poses it. An unknown
    // state or layer is logged and changes nothing.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    // Empty for a layer that does not exist.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // A trigger no transition names is logged and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Where the clips' float curves of that property go.
    void BindFloat(std::string property, std::function<void(float)> setter);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    // A transform property with the curves of its axes in one clip (none for an axis it leaves alone).
    struct PoseTarget {
        Ref<Transform> transform;
        TransformProperty property;
        const AnimationCurve* axes[3] = {nullptr, nullptr, nullptr};
    };
    struct FloatTarget {
        const std::function<void(float)>* setter;
        const AnimationCurve* curve;
    };
    struct StateTargets {
        std::vector<PoseTarget> poses;
        std::vector<FloatTarget> floats;
    };
    struct LayerPlayback {
        int state = -1;
        float time = 0.0f;  // seconds into the state
    };

    void Advance(float seconds);
    void StartLayers();
    void Bind();
    void FireTransition(int layer);
    void Pose(int layer);
    float NormalizedTime(int layer) const;
    const AnimatorState* CurrentState(int layer) const;
    int FindState(int layer, std::string_view name) const;
    bool TriggerSet(std::string_view name) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerPlayback> playback_;
    std::vector<std::vector<StateTargets>> targets_;  // per layer, per state
    std::vector<std::string> triggers_;
    std::vector<std::pair<std::string, std::function<void(float)>>> floatBindings_;
};

}  // namespace kivo
