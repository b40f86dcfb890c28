/*
 * Starts a colour tween on the current world's tween manager, reading and writing the property by
 * name through two lambdas.
 */
#include "engine/render/render_tweens.h"

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/tween/tween_manager.h"

namespace kivo {

Tween TweenMaterialColor(Material& material, std::string property, const Color& end, float duration) {
    // Each lambda copies the property name, since the parameter ends with this call, but holds the
    // material by reference.
    return World::Current().Service<TweenManager>().To<Color>(
        &material, [&material, property] { return material.GetColor(property); },
        [&material, property](const Color& c) { material.SetColor(property, c); }, end, duration);
}

}  // namespace kivo
