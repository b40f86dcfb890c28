/*
 * Holds one picture in one or two framebuffers. The resolved one has the texture that others
 * sample; above one sample, a multisampled one takes the drawing and Resolve or ResolveInto copies
 * its colour out. Configure must come first and rebuilds the storage only when a property changes,
 * which loses the picture. Whether multisampled_ exists decides where drawing goes and what a
 * resolve reads.
 */
#include "engine/render/gl/gl_render_target.h"

#include <algorithm>

namespace kivo {
namespace {

GLenum DepthFormat(int depthBits) {
    switch (depthBits) {
        case 16: return GL_DEPTH_COMPONENT16;
        case 32: return GL_DEPTH_COMPONENT32F;
        // Any other count gets 24 bits; callers leave out the depth buffer themselves when the
        // count is 0.
        default: return GL_DEPTH_COMPONENT24;
    }
}

GlRenderbuffer MakeStorage(GLenum format, int samples, int width, int height) {
    GlRenderbuffer buffer = Make<GlRenderbuffer>(glGenRenderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer.get());
    if (samples > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
    return buffer;
}

// New storage has undefined contents. The masks are opened first, since they would limit the
// clear.
void ClearAll() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

int MaxSamples() {
    GLint samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    // Never below 1, because std::clamp needs an upper bound no lower than its lower one.
    return std::max(samples, 1);
}

void GlRenderTarget::Configure(int width, int height, int samples, int depthBits, GLenum colorFormat) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Clamped before the comparison: if 16 samples are asked for and 8 are possible, the next call
    // compares 8 with 8 and keeps the picture.
    samples = std::clamp(samples, 1, MaxSamples());
    if (configured() && width == width_ && height == height_ && samples == samples_ && depthBits == depthBits_ &&
        colorFormat == colorFormat_) {
        return;
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    depthBits_ = depthBits;
    colorFormat_ = colorFormat;
    // A render texture is first met while another target is being drawn into.
    GLint drawing = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    // Dropped even if not replaced: going from 4 samples to 1 must leave multisampled_ empty, or
    // drawing would still go there.
    multisampled_.Reset();
    multisampledColor_.Reset();
    depth_.Reset();

    texture_ = Make<GlTexture>(glGenTextures);
    glBindTexture(GL_TEXTURE_2D, texture_.get());
    const GLenum layout = colorFormat == GL_RGB8 ? GL_RGB : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat), width, height, 0, layout, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter needs mipmaps, and this texture has a single level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    resolved_ = Make<GlFramebuffer>(glGenFramebuffers);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.get(), 0);
    // Depth belongs to the framebuffer that is drawn into, so this one has it only at one sample.
    if (samples == 1 && depthBits > 0) {
        depth_ = MakeStorage(DepthFormat(depthBits), 1, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
    }
    ClearAll();

    if (samples > 1) {
        multisampled_ = Make<GlFramebuffer>(glGenFramebuffers);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled_.get());
        multisampledColor_ = MakeStorage(colorFormat, samples, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampledColor_.get());
        if (depthBits > 0) {
            depth_ = MakeStorage(DepthFormat(depthBits), samples, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
        }
        ClearAll();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
}

void GlRenderTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_ ? multisampled_.get() : resolved_.get());
    glViewport(0, 0, width_, height_);
}

void GlRenderTarget::Resolve() const {
    // At one sample the drawing is already in the texture.
    if (multisampled_) ResolveInto(resolved_.get());
}

void GlRenderTarget::ResolveInto(GLuint framebuffer) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_ ? multisampled_.get() : resolved_.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // A multisampled blit cannot scale, so both rectangles are the same size; depth is not copied.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Callers must bind a framebuffer again before they draw.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderTarget::BindResolvedForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_.get());
    glViewport(0, 0, width_, height_);
}

}  // namespace kivo
