#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace kivo {

// The cheap stand-in for the fluorescent shader: a coloured glow quad behind a bead.
class LowQualityGlow : public Component {
public:
    // The glow quad, a child of the bead, with a mesh filter on itself or below.
    Ref<GameObject> lowQualityGlow;

    // Colours the quad's own mesh by the glow material's name and shows it. The quad keeps the
    // material of its template; the colour argument is not used.
    void EnableAndSetMaterial(const std::shared_ptr<Material>& material, Color32 color);
    void Disable();
};

}  // namespace kivo
