/*
 * Plays a controller's state machine on a tree of transforms. Binding turns curves into direct
 * pointers to what they drive, in tables indexed by layer and state, while playback holds just a
 * state index and a time in seconds for each layer. Advancing moves a layer's time, lets one
 * transition fire, then writes the clip's values at that time to the transforms and setters. The
 * tables and the playback list must match the current controller, so both are rebuilt when it is
 * set.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace kivo {

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

bool AnimatorStateInfo::IsName(std::string_view name) const { return shortNameHash == Animator::StringToHash(name); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Binding and starting also happen on a disabled animator, so Play can pose it before it is
    // enabled; enabling then starts the layers over.
    Bind();
    StartLayers();
}

bool Animator::isInitialized() const { return controller_ != nullptr && isActiveAndEnabled(); }

void Animator::OnEnable() {
    gameObject().world().Service<AnimatorSystem>().Add(*this);
    // Paths are looked up only while binding, so a child added since the last bind is picked up
    // here.
    Bind();
    StartLayers();
}

void Animator::OnDisable() { gameObject().world().Service<AnimatorSystem>().Remove(*this); }

void Animator::StartLayers() {
    playback_.clear();
    if (controller_ == nullptr) return;
    for (std::size_t i = 0; i < controller_->layers.size(); ++i) {
        const AnimatorLayer& layer = controller_->layers[i];
        // -1 marks a layer without states. CurrentState turns it into null, and advancing and
        // posing pass over the layer.
        int state = layer.states.empty() ? -1 : 0;
        if (!layer.defaultState.empty()) {
            const int named = FindState(static_cast<int>(i), layer.defaultState);
            if (named >= 0) {
                state = named;
            } else {
                Log::Warning("Animator on \"" + gameObject().name() + "\": the default state \"" + layer.defaultState +
                             "\" is not a state of layer " + std::to_string(i) + ".");
            }
        }
        // An empty layer gets an entry too, so that an index into playback_ is also the layer's
        // index in the controller.
        playback_.push_back(LayerPlayback{state, 0.0f});
    }
}

// Resolves every clip's curves to the transforms and setters they drive, once, so a frame only evaluates.
void Animator::Bind() {
    // Targets hold bare pointers to curves inside the clips. The shared controller keeps the clips
    // alive, but adding curves to a clip that is already bound could move them and leave these
    // pointers dangling.
    targets_.clear();
    if (controller_ == nullptr) return;
    for (const AnimatorLayer& layer : controller_->layers) {
        std::vector<StateTargets>& states = targets_.emplace_back();
        for (const AnimatorState& state : layer.states) {
            StateTargets& bound = states.emplace_back();
            // The empty entry stays in place, so state indices still line up with targets_.
            if (state.clip == nullptr) continue;
            for (const TransformCurve& curve : state.clip->transformCurves) {
                Transform* target = curve.path.empty() ? &transform() : transform().Find(curve.path);
                if (target == nullptr) {
                    Log::Warning("Animator on \"" + gameObject().name() + "\": clip \"" + state.clip->name +
                                 "\" animates \"" + curve.path + "\", which is not below it.");
                    continue;
                }
                // Curves for the same property of the same transform share one target, so x, y and
                // z are written together. If two curves name the same axis, the later one wins.
                auto pose = std::find_if(bound.poses.begin(), bound.poses.end(), [&](const PoseTarget& p) {
                    return p.transform.Get() == target && p.property == curve.property;
                });
                if (pose == bound.poses.end()) pose = bound.poses.insert(bound.poses.end(), PoseTarget{target, curve.property});
                pose->axes[curve.axis] = &curve.curve;
            }
            for (const FloatCurve& curve : state.clip->floatCurves) {
                for (const auto& [property, setter] : floatBindings_) {
                    if (property == curve.property) bound.floats.push_back(FloatTarget{&setter, &curve.curve});
                }
            }
        }
    }
}

void Animator::BindFloat(std::string property, std::function<void(float)> setter) {
    const auto found = std::find_if(floatBindings_.begin(), floatBindings_.end(),
                                    [&](const auto& binding) { return binding.first == property; });
    if (found != floatBindings_.end()) {
        found->second = std::move(setter);
    } else {
        floatBindings_.emplace_back(std::move(property), std::move(setter));
    }
    // Adding a binding can move the stored setters in memory, and the bound targets point at them,
    // so they must be resolved again. This also connects float curves that had no setter until
    // now.
    Bind();
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (controller_ == nullptr || layer < 0 || layer >= static_cast<int>(playback_.size())) {
        Log::Warning("Animator on \"" + gameObject().name() + "\": there is no layer " + std::to_string(layer) + ".");
        return;
    }
    const int state = FindState(layer, stateName);
    if (state < 0) {
        Log::Warning("Animator on \"" + gameObject().name() + "\": layer " + std::to_string(layer) +
                     " has no state \"" + std::string(stateName) + "\".");
        return;
    }
    const auto& clip = controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].clip;
    const float length = clip != nullptr ? clip->length() : 0.0f;
    // A normalized time of 0.5 in a 2 second clip starts at 1 second. Without a clip the length is
    // 0, so the state starts at 0.
    playback_[static_cast<std::size_t>(layer)] = LayerPlayback{state, normalizedTime * length};
    // Posing here makes the new state visible without waiting for the next advance.
    Pose(layer);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const AnimatorState* state = CurrentState(layer);
    if (state == nullptr) return {};
    AnimatorStateInfo info;
    info.shortNameHash = StringToHash(state->name);
    info.normalizedTime = NormalizedTime(layer);
    info.length = state->clip != nullptr ? state->clip->length() : 0.0f;
    info.loop = state->clip != nullptr && state->clip->loop;
    return info;
}

void Animator::SetTrigger(std::string_view name) {
    if (controller_ == nullptr || !controller_->HasTrigger(name)) {
        Log::Warning("Animator on \"" + gameObject().name() + "\": no transition uses the trigger \"" +
                     std::string(name) + "\".");
        return;
    }
    // A trigger is held at most once, so setting it twice before it is used still fires a single
    // transition.
    if (!TriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) { std::erase(triggers_, name); }

bool Animator::TriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::Advance(float seconds) {
    for (std::size_t i = 0; i < playback_.size(); ++i) {
        const int layer = static_cast<int>(i);
        const AnimatorState* state = CurrentState(layer);
        if (state == nullptr) continue;
        // The speeds multiply: a 0.1 second frame at speed 2 in a state of speed 0.5 adds 0.1
        // seconds. A negative product plays backwards.
        playback_[i].time += seconds * speed * state->speed;
        // Transitions come before posing, so the frame in which one fires already shows the start
        // of the new state.
        FireTransition(layer);
        Pose(layer);
    }
}

// The first transition in list order that can fire does; one per layer and frame.
void Animator::FireTransition(int layer) {
    const AnimatorLayer& machine = controller_->layers[static_cast<std::size_t>(layer)];
    const std::string& current = CurrentState(layer)->name;
    const float normalizedTime = NormalizedTime(layer);
    for (const AnimatorTransition& transition : machine.transitions) {
        if (!transition.from.empty() && transition.from != current) continue;
        if (transition.trigger.empty() && !transition.hasExitTime) continue;
        if (!transition.trigger.empty() && !TriggerSet(transition.trigger)) continue;
        if (transition.hasExitTime && normalizedTime < transition.exitTime) continue;
        const int next = FindState(layer, transition.to);
        // An unknown target leaves the trigger set and gives the next transition in the list its
        // chance.
        if (next < 0) continue;
        // Layers advance in index order, so when two wait for the same trigger, the first to fire
        // takes it and the later one no longer sees it.
        if (!transition.trigger.empty()) ResetTrigger(transition.trigger);
        // Time past the exit point is not carried over: leaving at 1.05 with an exit time of 1
        // still starts the next state at 0.
        playback_[static_cast<std::size_t>(layer)] = LayerPlayback{next, 0.0f};
        return;
    }
}

void Animator::Pose(int layer) {
    const AnimatorState* state = CurrentState(layer);
    if (state == nullptr || state->clip == nullptr) return;
    const float length = state->clip->length();
    const LayerPlayback& playback = playback_[static_cast<std::size_t>(layer)];
    float clipTime = 0.0f;
    if (length > 0.0f) {
        const float time = playback.time;
        // Looping wraps by whole rounds: with length 2, time 5 becomes 5 - 2 * 2 = 1, and -0.5
        // becomes 1.5 because floor rounds down. Without looping the clip holds its first or last
        // instant.
        clipTime = state->clip->loop ? time - std::floor(time / length) * length : std::clamp(time, 0.0f, length);
    }
    const StateTargets& targets = targets_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(playback.state)];
    for (const PoseTarget& pose : targets.poses) {
        Transform* target = pose.transform.Get();
        if (target == nullptr) continue;
        // Starting from the current value preserves the axes that have no curve, including what an
        // earlier layer wrote to them this frame.
        Vec3 value = pose.property == TransformProperty::LocalPosition    ? target->localPosition()
                     : pose.property == TransformProperty::LocalScale     ? target->localScale()
                                                                          : target->localEulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            if (pose.axes[axis] != nullptr) value[axis] = pose.axes[axis]->Evaluate(clipTime);
        }
        switch (pose.property) {
            case TransformProperty::LocalPosition: target->SetLocalPosition(value); break;
            case TransformProperty::LocalScale: target->SetLocalScale(value); break;
            case TransformProperty::LocalEulerAngles: target->SetLocalEulerAngles(value); break;
        }
    }
    for (const FloatTarget& bound : targets.floats) {
        (*bound.setter)(bound.curve->Evaluate(clipTime));
    }
}

float Animator::NormalizedTime(int layer) const {
    const AnimatorState* state = CurrentState(layer);
    const float length = state != nullptr && state->clip != nullptr ? state->clip->length() : 0.0f;
    // A state without a clip, or with one of no length, counts as played through, so an exit time
    // of 1 or less lets it leave at the next advance.
    return length > 0.0f ? playback_[static_cast<std::size_t>(layer)].time / length : 1.0f;
}

const AnimatorState* Animator::CurrentState(int layer) const {
    if (controller_ == nullptr || layer < 0 || layer >= static_cast<int>(playback_.size())) return nullptr;
    const int state = playback_[static_cast<std::size_t>(layer)].state;
    if (state < 0) return nullptr;
    return &controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
}

int Animator::FindState(int layer, std::string_view name) const {
    // Callers make sure that the controller and the layer exist. Of two states with the same name,
    // the first is found.
    const auto& states = controller_->layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace kivo
