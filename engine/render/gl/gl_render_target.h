#pragma once

#include "engine/render/gl/gl_objects.h"

namespace kivo {

// A picture that cameras draw into: a framebuffer with an RGBA8 texture and a depth buffer;
// with multisampling, a multisampled framebuffer that is resolved into the texture.
class GlRenderTarget {
public:
    // Makes the buffers anew when the size, the samples (1: none), the depth bits (0: no depth
    // buffer) or the colour format (GL_RGBA8, or GL_RGB8 to match a window without alpha)
    // differ from the last call. The picture then starts transparent black.
    void Configure(int width, int height, int samples, int depthBits, GLenum colorFormat = GL_RGBA8);

    int width() const { return width_; }
    int height() const { return height_; }
    bool configured() const { return static_cast<bool>(texture_); }

    // Binds the framebuffer to draw into and sets the viewport to the whole picture.
    void BindForDrawing() const;
    // Brings what was drawn into the texture; nothing to do without multisampling.
    void Resolve() const;
    // Brings what was drawn into another framebuffer of the same size in one blit, resolving
    // the samples on the way; the texture is left as it was.
    void ResolveInto(GLuint framebuffer) const;
    // Binds the texture's framebuffer to draw into, past the samples, with the whole viewport.
    void BindResolvedForDrawing() const;
    GLuint texture() const { return texture_.get(); }
    // The framebuffer of the texture, for reading the picture back.
    GLuint resolvedFramebuffer() const { return resolved_.get(); }

private:
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    int depthBits_ = -1;
    GLenum colorFormat_ = GL_RGBA8;
    GlTexture texture_;
    GlFramebuffer resolved_;
    GlRenderbuffer depth_;
    GlFramebuffer multisampled_;
    GlRenderbuffer multisampledColor_;
};

// The largest sample count of the context.
int MaxSamples();

}  // namespace kivo
