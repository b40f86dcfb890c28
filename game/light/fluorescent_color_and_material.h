#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/render/material.h"

namespace kivo {

// One fluorescent bead colour with the material of its bead in the dark and its cheap glow
// material for devices that cannot run the fluorescent shader.
struct FluorescentColorAndMaterial {
    Color32 color32;
    std::shared_ptr<Material> material;
    std::shared_ptr<Material> lowQualityMaterial;
};

}  // namespace kivo
