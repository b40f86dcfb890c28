#pragma once

#include <vector>

#include "engine/render/render_backend.h"

namespace kivo {

// Keeps the quads of the last frame's overlay; a frame with nothing over the cameras leaves none.
class OverlayRecorder : public RenderBackend {
public:
    explicit OverlayRecorder(std::vector<OverlayQuad>& quads) : quads_(quads) {}
    void BeginFrame(int, int) override { quads_.clear(); }
    void DrawCamera(const CameraPass&) override {}
    void DrawOverlay(const OverlayPass& pass) override { quads_.assign(pass.quads.begin(), pass.quads.end()); }
    void EndFrame() override {}
    void ReadScreen(Texture&) override {}

private:
    std::vector<OverlayQuad>& quads_;
};

}  // namespace kivo
