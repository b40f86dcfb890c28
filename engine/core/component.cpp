/*
 * Switches behaviours on and off with their hooks, and passes coroutines, delayed calls and clock
 * queries on to the world.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace kivo {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // While inactive or not yet awoken, only the flag changes and no hook runs.
    if (!gameObject().activeInHierarchy() || !awoken_) return;
    if (enabled_ && !enabledCalled_) {
        // OnEnable may destroy this behaviour; the Ref then reads as none and nothing is queued.
        const Ref<Behaviour> alive(this);
        // Set before the hook, so that disabling from within OnEnable still runs OnDisable.
        enabledCalled_ = true;
        OnEnable();
        if (alive) gameObject().world().QueueStartIfReady(this);
    } else if (!enabled_ && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Behaviour::Update() { wantsUpdate_ = false; }

void Behaviour::LateUpdate() { wantsLateUpdate_ = false; }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // Passing this as owner lets deactivation stop the routine.
    return gameObject().world().routines().Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(RoutineHandle handle) { gameObject().world().routines().Stop(handle); }

void Behaviour::StopAllCoroutines() { gameObject().world().routines().StopAllOwnedBy(this); }

std::uint64_t Behaviour::Invoke(float delay, std::function<void()> fn) {
    return gameObject().world().AddInvoke(*this, delay, std::move(fn));
}

void Behaviour::CancelInvoke(std::uint64_t id) { gameObject().world().CancelInvokes(this, id); }

void Behaviour::CancelInvoke() { gameObject().world().CancelInvokes(this, 0); }

float Time::deltaTime() { return World::Current().deltaTime(); }
// A float coarsens as time grows: from 131072 seconds on, its steps are at least 1/64 second.
float Time::time() { return static_cast<float>(World::Current().time()); }
double Time::timeAsDouble() { return World::Current().time(); }
std::uint64_t Time::frameCount() { return World::Current().frameCount(); }

}  // namespace kivo
