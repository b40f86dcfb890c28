#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace kivo {

// What the packs and the selection screen ask of the island scene's controller (IslandSetup):
// the scroll memory, the unlock effect, and an object to run routines on that outlives any
// pack. IslandSetup implements it beside its Singleton base; the packs reach it through this
// interface so that they and the island controller live in libraries that do not need each
// other.
class IslandController {
public:
    // Stores the island's scroll position, as before leaving the island.
    virtual void SaveScrollAmount() = 0;
    // Moves the unlock effect onto target; it plays when the loading screen has gone.
    virtual void AddParticlesToTarget(Transform& target) = 0;
    // Plays the unlock effect where it is, with the long fanfare.
    virtual void StartUnlockFX() = 0;

    // The active island controller of the loaded scenes, or none (logged).
    static IslandController* Find();
    // The component that implements it, to run routines on.
    Behaviour* AsBehaviour();

protected:
    ~IslandController() = default;
};

}  // namespace kivo
