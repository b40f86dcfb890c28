#pragma once

#include "engine/core/world.h"

namespace kivo {

// The look of the effects: simple, bright particles on an additive material, moved and
// replayed by the FXManager. Each template shares its mesh and material among its instances.
Template PuffFxTemplate();         // a soft white cloud bursting out and fading
Template SecretFxTemplate();       // golden sparkles twinkling around a piece until stopped
Template PickupStarFxTemplate();   // a burst of yellow stars that fall away
// A validation error marker: a bright red ring that frames one peg. A solid ring rather
// than particles, so that moving it away leaves nothing behind.
Template ValidationErrorTemplate();

}  // namespace kivo
