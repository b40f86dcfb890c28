#pragma once

#include <functional>
#include <vector>

#include "engine/render/gl/gl_program.h"
#include "engine/render/render_backend.h"

namespace kivo {

// Draws the overlay's quads in order onto the bound framebuffer, blended by alpha, in as
// few draws as their textures allow.
class GlOverlayRenderer {
public:
    // The GL texture of an image; 0 draws the colour alone.
    using TextureName = std::function<GLuint(const Texture&)>;

    explicit GlOverlayRenderer(const GlShaderProgram& program);

    // The draw calls it made and their triangles.
    FrameDrawStats Draw(const OverlayPass& pass, const TextureName& textureName);

private:
    struct Vertex {
        float position[2];
        float uv[2];
        float color[4];
        float local[2];
        float fill[4];
        float clip[4];
    };
    struct Batch {
        GLuint texture = 0;
        GLint first = 0;
        GLsizei count = 0;
    };

    void Append(const OverlayQuad& quad, bool textured);

    const GlShaderProgram& program_;
    GlVertexArray vertexArray_;
    GlBuffer buffer_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace kivo
