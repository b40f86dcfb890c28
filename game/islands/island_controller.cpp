#include "game/islands/island_controller.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace kivo {

IslandController* IslandController::Find() {
    World* world = World::CurrentOrNull();
    IslandController* found = world != nullptr ? world->FindObjectOfType<IslandController>() : nullptr;
    if (found == nullptr) Log::Error("An instance of IslandSetup is needed in the scene, but there is none.");
    return found;
}

Behaviour* IslandController::AsBehaviour() { return dynamic_cast<Behaviour*>(this); }

}  // namespace kivo
