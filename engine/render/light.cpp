/*
 * Registers a light with its world's RenderSystem when it is enabled and removes it when it is
 * disabled.
 */
#include "engine/render/light.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace kivo {

void Light::OnEnable() { gameObject().world().Service<RenderSystem>().Add(*this); }

void Light::OnDisable() { gameObject().world().Service<RenderSystem>().Remove(*this); }

}  // namespace kivo
