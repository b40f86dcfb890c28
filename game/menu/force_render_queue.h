#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kivo {

class MeshRenderer;

// Fixes the drawing order of a mesh: at start the own renderer's material instance takes
// render queue `queue`. The scene builder may set queue; mR is found on the own object.
class ForceRenderQueue : public Behaviour {
public:
    Ref<MeshRenderer> mR;
    std::int32_t queue = 3000;

protected:
    void Start() override;
};

}  // namespace kivo
