#include "game/light/fluorescent_palette.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace kivo {
namespace {

// The palette's component, held weakly: a palette of a scene that is gone reads as none.
Ref<Component>& PaletteSlot() {
    static Ref<Component> slot;
    return slot;
}

}  // namespace

const FluorescentPalette* FluorescentPalette::Lookup() {
    Ref<Component>& slot = PaletteSlot();
    if (const auto* known = dynamic_cast<const FluorescentPalette*>(slot.Get())) return known;
    World* world = World::CurrentOrNull();
    FluorescentPalette* found = world != nullptr ? world->FindObjectOfType<FluorescentPalette>() : nullptr;
    slot = dynamic_cast<Component*>(found);
    if (found == nullptr) {
        Log::Error("A palette that knows the fluorescent colours is needed in the scene, but there is none.");
    }
    return found;
}

}  // namespace kivo
