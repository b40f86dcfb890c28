#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace kivo {

class Behaviour;
class GameObject;
class Transform;
class World;

// Something attached to a GameObject and owned by it.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

protected:
    Component() = default;
    explicit Component(bool isBehaviour) : isBehaviour_(isBehaviour) {}

private:
    friend class GameObject;
    friend Behaviour* AsBehaviour(Component* component);
    GameObject* gameObject_ = nullptr;
    bool isBehaviour_ = false;
};

// A component with lifecycle hooks, called by the world's frame loop.
class Behaviour : public Component {
public:
    Behaviour() : Component(true) {}
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; it stops when this
    // behaviour's object is destroyed or deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls fn once, delay seconds from now, unless cancelled or the owner dies first.
    std::uint64_t Invoke(float delay, std::function<void()> fn);
    void CancelInvoke(std::uint64_t id);
    void CancelInvoke();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions mark the behaviour as not needing the call, so the frame
    // skips it from then on; overrides must not call them.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool pendingAwake_ = false;   // created inside a construction scope still open
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    bool queuedToStart_ = false;
    std::uint64_t sequence_ = 0;  // registration order, which the frame's passes follow
    static constexpr std::size_t kNotRunning = static_cast<std::size_t>(-1);
    std::size_t runningIndex_ = kNotRunning;  // place in the world's running list
};

// The component as a behaviour, or none: cheaper than a dynamic_cast for the frame and for
// destroys, which ask it of every component they pass.
inline Behaviour* AsBehaviour(Component* component) {
    return component->isBehaviour_ ? static_cast<Behaviour*>(component) : nullptr;
}

}  // namespace kivo
