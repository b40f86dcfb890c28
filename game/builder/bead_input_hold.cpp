/*
 * Takes a hold on the bead input gate when enabled and gives it back when disabled; holds_ keeps a
 * hold that was never taken from being returned.
 */
#include "game/builder/bead_input_hold.h"

#include "game/builder/pearl_interaction.h"

namespace kivo {

void BeadInputHold::OnEnable() {
    PearlInteraction* beads = PearlInteraction::Instance();
    if (beads == nullptr || holds_) return;
    beads->inputGate.Take(reason);
    holds_ = true;
}

void BeadInputHold::OnDisable() {
    if (!holds_) return;
    holds_ = false;
    if (PearlInteraction* beads = PearlInteraction::Instance()) beads->inputGate.GiveBack(reason);
}

}  // namespace kivo
