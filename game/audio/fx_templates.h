#pragma once

#include <memory>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"

namespace kivo {

class FXManager;

// The look of the effects: simple, bright particles on an additive material, moved and
// replayed by the FXManager. Each template shares its mesh and material among its instances.
Template PuffFxTemplate();         // a soft white cloud bursting out and fading
Template SecretFxTemplate();       // golden sparkles twinkling around a piece until stopped
Template PickupStarFxTemplate();   // a burst of yellow stars that fall away
// A white dot that fades from its centre to its edge, for particles that should look round and
// soft rather than square; each call makes one, for the materials that share it.
std::shared_ptr<Texture> SoftParticleTexture();

// A validation error marker: a bright red ring that frames one peg. A solid ring rather
// than particles, so that moving it away leaves nothing behind.
Template ValidationErrorTemplate();

// A scene's effects: an "FXManager" with the effects above and the markers' container
// "ValidationErrors".
FXManager& AddEffects(Scene& scene);

}  // namespace kivo
