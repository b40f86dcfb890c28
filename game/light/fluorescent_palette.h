#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/render/material.h"

namespace kivo {

// What a bead's light behaviour asks the builder's palette (ManageColours) about fluorescent
// colours. The palette answers through this interface so that the light library does not
// depend on the builder's, which itself switches the light.
class FluorescentPalette {
public:
    // Equal in all four channels to one of the palette's fluorescent colours.
    virtual bool IsColorFluorescent(Color32 color) const = 0;
    // The dark-mode material of the fluorescent colour, or none.
    virtual std::shared_ptr<Material> GetFluorescentMaterialForColor(Color32 color) const = 0;
    // The low-quality glow material of the fluorescent colour, or none.
    virtual std::shared_ptr<Material> GetLowQualityGlowMaterialForColour(Color32 color) const = 0;

    // The palette of the loaded scenes, found by a search while none is known or it is gone
    // (as Singleton does); none, with an error in the log, when the scenes have no palette.
    static const FluorescentPalette* Lookup();

protected:
    ~FluorescentPalette() = default;
};

}  // namespace kivo
