#pragma once

#include "engine/render/render_backend.h"

namespace kivo {

// For runs without GL: draws no geometry, but clears as a GL back-end would, so the screen (and
// each render texture) shows the colour of the last camera that cleared it to a solid colour.
class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend();
    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawCamera(const CameraPass& pass) override;
    void EndFrame() override {}
    void ReadScreen(Texture& image) override;

private:
    int width_ = 0;
    int height_ = 0;
    Color32 screenColor_{0, 0, 0, 255};
};

}  // namespace kivo
