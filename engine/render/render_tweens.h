#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/tween/tween.h"

namespace kivo {

class Material;

// Tweens a named colour property of a material ("_Color" and the like); the tween
// dies quietly with the material.
Tween TweenMaterialColor(Material& material, std::string property, const Color& end, float duration);

}  // namespace kivo
