#pragma once

#include <vector>

#include "engine/core/world.h"
#include "engine/render/render_backend.h"

namespace kivo {

class CanvasUpdater;
class RenderSystem;

// Hands the render system the images of the screen-space canvases, drawn over the cameras:
// canvases of lower sorting order first, and within a canvas in tree order (a parent under
// its children, earlier siblings under later ones), as the event system hits them the other
// way round. An image shows its sprite (or a plain rectangle without one) in its colour times
// its control's state tint, faded by the canvas groups above it and clipped by rect masks;
// a sprite still waiting for its atlas shows nothing. World-space canvases are not drawn.
class CanvasRenderer : public WorldService {
public:
    explicit CanvasRenderer(World& world);
    ~CanvasRenderer() override;

    void CollectQuads(std::vector<OverlayQuad>& quads);

private:
    void Visit(Transform& node, bool clipped, PixelRect clip, std::vector<OverlayQuad>& quads);

    RenderSystem& render_;
    CanvasUpdater& canvases_;
};

}  // namespace kivo
