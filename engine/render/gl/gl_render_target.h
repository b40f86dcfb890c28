#pragma once

#include "engine/render/gl/gl_objects.h"

namespace kivo {

// A picture that cameras draw into: a framebuffer with an RGBA8 texture and a depth buffer;
// with multisampling, a multisampled framebuffer that is resolved into the texture.
class GlRenderTarget {
public:
    // Makes the buffers anew when the size, the samples (1: none) or the depth bits (0: no
    // depth buffer) differ from the last call. The picture then starts transparent black.
    void Configure(int width, int height, int samples, int depthBits);

    int width() const { return width_; }
    int height() const { return height_; }
    bool configured() const { return static_cast<bool>(texture_); }

    // Binds the framebuffer to draw into and sets the viewport to the whole picture.
    void BindForDrawing() const;
    // Brings what was drawn into the texture; nothing to do without multisampling.
    void Resolve() const;
    GLuint texture() const { return texture_.get(); }
    // The framebuffer of the texture, for reading the picture back.
    GLuint resolvedFramebuffer() const { return resolved_.get(); }

private:
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    int depthBits_ = -1;
    GlTexture texture_;
    GlFramebuffer resolved_;
    GlRenderbuffer depth_;
    GlFramebuffer multisampled_;
    GlRenderbuffer multisampledColor_;
};

// The largest sample count of the context.
int MaxSamples();

}  // namespace kivo
