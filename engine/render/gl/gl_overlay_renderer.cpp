/*
 * Streams a list of screen quads into one vertex buffer and draws it in list order, switching
 * textures as seldom as that order allows. Draw rebuilds the vertex and batch lists on each call,
 * and Append expands a quad into vertices that carry their own colour, fill and clip, so none of
 * these splits a batch. The constructor records the vertex layout once in the vertex array; Draw
 * then only binds it and refills the buffer.
 */
#include "engine/render/gl/gl_overlay_renderer.h"

#include <cstddef>
#include <limits>

namespace kivo {
namespace {

// Clip bound of unclipped quads: each vertex then carries a rectangle, and clipping needs no state
// per draw.
constexpr float kNoClip = std::numeric_limits<float>::max();

}  // namespace

GlOverlayRenderer::GlOverlayRenderer(const GlShaderProgram& program)
    : program_(program), vertexArray_(Make<GlVertexArray>(glGenVertexArrays)), buffer_(Make<GlBuffer>(glGenBuffers)) {
    glBindVertexArray(vertexArray_.get());
    // Must be bound before the attributes are set, since glVertexAttribPointer records the buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    constexpr GLsizei kStride = sizeof(Vertex);
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 2, offsetof(Vertex, local));
    attribute(4, 4, offsetof(Vertex, fill));
    attribute(5, 4, offsetof(Vertex, clip));
    glBindVertexArray(0);
}

void GlOverlayRenderer::Append(const OverlayQuad& quad, bool textured) {
    const Vec2 uv[4] = {quad.uvMin, {quad.uvMin.x, quad.uvMax.y}, quad.uvMax, {quad.uvMax.x, quad.uvMin.y}};
    const Vec2 local[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    const float fill[4] = {quad.fillAmount, quad.fillStart, quad.fillClockwise ? 1.0f : -1.0f, textured ? 1.0f : 0.0f};
    const float clip[4] = {quad.clipped ? quad.clip.x : -kNoClip, quad.clipped ? quad.clip.y : -kNoClip,
                           quad.clipped ? quad.clip.x + quad.clip.width : kNoClip,
                           quad.clipped ? quad.clip.y + quad.clip.height : kNoClip};
    // No index buffer: the triangles 0-1-2 and 0-2-3 repeat the two corners of their diagonal,
    // which makes six vertices a quad.
    for (int corner : {0, 1, 2, 0, 2, 3}) {
        vertices_.push_back(Vertex{{quad.corners[corner].x, quad.corners[corner].y},
                                   {uv[corner].x, uv[corner].y},
                                   {quad.color.r, quad.color.g, quad.color.b, quad.color.a},
                                   {local[corner].x, local[corner].y},
                                   {fill[0], fill[1], fill[2], fill[3]},
                                   {clip[0], clip[1], clip[2], clip[3]}});
    }
}

FrameDrawStats GlOverlayRenderer::Draw(const OverlayPass& pass, const TextureName& textureName) {
    vertices_.clear();
    batches_.clear();
    for (const OverlayQuad& quad : pass.quads) {
        // Names are looked up before any state is set below, because a lookup may create GL
        // objects and change bindings.
        const GLuint texture = quad.texture != nullptr ? textureName(*quad.texture) : 0;
        // Untextured quads join any batch: the shader leaves their texture alone.
        if (batches_.empty() || (texture != 0 && batches_.back().texture != 0 && batches_.back().texture != texture)) {
            batches_.push_back(Batch{texture, static_cast<GLint>(vertices_.size()), 0});
        }
        // A batch opened by an untextured quad takes the first texture that joins it. Textures 0,
        // 5, 0, 7 give two batches: 18 vertices with 5, then 6 with 7 starting at vertex 18.
        if (texture != 0) batches_.back().texture = texture;
        Append(quad, texture != 0);
        batches_.back().count += 6;
    }
    if (vertices_.empty()) return {};

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.name());
    glUniform2f(program_.Location(GlUniform::ScreenSize), static_cast<float>(pass.width),
                static_cast<float>(pass.height));
    glUniform1i(program_.Location(GlUniform::Texture), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    for (const Batch& batch : batches_) {
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    glBindVertexArray(0);
    return FrameDrawStats{static_cast<int>(batches_.size()), static_cast<std::int64_t>(vertices_.size() / 3)};
}

}  // namespace kivo
