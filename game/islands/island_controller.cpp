#include "game/islands/island_controller.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace kivo {
namespace {

// As a Singleton slot: filled by a search of the loaded scenes while empty or gone.
Ref<Behaviour> found;

}  // namespace

IslandController* IslandController::Find() {
    if (!found) {
        World* world = World::CurrentOrNull();
        IslandController* controller = world != nullptr ? world->FindObjectOfType<IslandController>() : nullptr;
        found = controller != nullptr ? controller->AsBehaviour() : nullptr;
        if (!found) Log::Error("An instance of IslandSetup is needed in the scene, but there is none.");
    }
    return dynamic_cast<IslandController*>(found.Get());
}

Behaviour* IslandController::AsBehaviour() { return dynamic_cast<Behaviour*>(this); }

}  // namespace kivo
