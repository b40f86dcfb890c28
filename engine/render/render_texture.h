#pragma once

#include "engine/render/texture.h"

namespace kivo {

// A texture that cameras draw into. Its pixels are the picture of the last camera that drew
// into it (the GL back-end keeps them on the GPU and reads them back when asked).
class RenderTexture : public Texture {
public:
    // Depth buffer bits: 0, 16, 24 or 32; anti-aliasing samples: 1, 2, 4 or 8. Other values are
    // logged and the nearest supported one is used; a size below 1 pixel becomes 1.
    RenderTexture(int width, int height, int depthBits = 24, int antiAliasing = 1);

    int depthBits() const { return depthBits_; }
    int antiAliasing() const { return antiAliasing_; }

private:
    int depthBits_;
    int antiAliasing_;
};

}  // namespace kivo
