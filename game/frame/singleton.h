#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/frame/class_name.h"

namespace kivo {

// Base of the scene controllers reached by class. One slot per class, filled
// by a search of the loaded scenes while it is empty or its object is gone.
// A lookup that finds nothing logs and returns null.
//
// Instance() may be null, so it is never dereferenced unchecked. A caller that
// can do without T (a sound, an effect, a scene change) skips the call:
// `if (T* t = T::Instance()) t->...`. A caller whose work needs T takes it once
// where that work starts; without it, it stops that work with one log line in
// a safe state, and from then on uses what it took.
template <class T>
class Singleton : public Behaviour {
public:
    static T* Instance() {
        if (!instance_) {
            World* world = World::CurrentOrNull();
            instance_ = Ref<T>(world != nullptr ? world->FindObjectOfType<T>() : nullptr);
            if (!instance_) {
                Log::Error("An instance of " + ClassName<T>() + " is needed in the scene, but there is none.");
            }
        }
        return instance_.Get();
    }

protected:
    // A subclass with its own OnDestroy replaces this hook; its slot then
    // refreshes only when a later lookup finds the object gone.
    void OnDestroy() override {
        if (instance_ == static_cast<T*>(this)) instance_ = nullptr;
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace kivo
