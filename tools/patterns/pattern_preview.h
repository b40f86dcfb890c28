#pragma once

#include <span>

#include "engine/io/png.h"
#include "engine/math/color.h"
#include "engine/math/types.h"

namespace kivo {

// Previews are square sprites of this many pixels a side.
inline constexpr int kPreviewPixels = 192;

struct PreviewBead {
    Vec2 position;  // board units
    Color32 color;
};

// Where a pattern's beads lie in its preview: drawn as the builder shows the board (see
// board_lattice.h), so a bead at a larger board x lies further left and one at a larger board y
// further down, and the child sees on the island the picture it will build.
class PreviewFrame {
public:
    // Centres the beads and scales them to fit, keeping marginSpacings and marginPixels of room
    // on every side.
    PreviewFrame(std::span<const PreviewBead> beads, float spacing, double marginSpacings, double marginPixels);

    // Pixels from the preview's top-left corner.
    glm::dvec2 ToPixel(Vec2 position) const;
    double pixelsPerSpacing() const { return pixelsPerSpacing_; }

private:
    double pixelsPerBoardUnit_ = 1;
    double pixelsPerSpacing_ = 1;
    glm::dvec2 screenCentre_{0.0};
};

// Each bead a ring like a fuse bead seen from above, on a transparent background.
RgbaImage DrawBeads(std::span<const PreviewBead> beads, const PreviewFrame& frame);

// A soft halo in the beads' colours, the light of glowing beads, in the same frame as DrawBeads.
RgbaImage DrawGlow(std::span<const PreviewBead> beads, const PreviewFrame& frame);

}  // namespace kivo
