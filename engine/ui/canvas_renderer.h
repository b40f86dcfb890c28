#pragma once

#include <vector>

#include "engine/core/world.h"
#include "engine/render/render_backend.h"

namespace kivo {

class Camera;
class CanvasUpdater;
class RenderSystem;

// Hands the render system the images of the screen-space canvases, drawn over the cameras:
// canvases of lower sorting order first, and within a canvas in tree order (a parent under
// its children, earlier siblings under later ones), as the event system hits them the other
// way round. An image shows its sprite (or a plain rectangle without one) in its colour times
// its control's state tint, faded by the canvas groups above it and clipped by rect masks;
// a sprite still waiting for its atlas shows nothing. World-space canvases are drawn first,
// under the screen-space ones, where the main camera sees them: their corners projected to the
// screen, without depth against the world (so a sign in the world never hides behind a hill),
// and not at all while any corner is behind the camera.
class CanvasRenderer : public WorldService {
public:
    explicit CanvasRenderer(World& world);
    ~CanvasRenderer() override;

    void CollectQuads(std::vector<OverlayQuad>& quads);

private:
    // camera: the main camera that places a world-space canvas; none for a screen-space one.
    void Visit(Transform& node, bool clipped, PixelRect clip, std::vector<OverlayQuad>& quads, const Camera* camera);

    RenderSystem& render_;
    CanvasUpdater& canvases_;
};

}  // namespace kivo
