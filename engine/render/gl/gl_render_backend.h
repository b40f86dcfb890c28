#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/egl_offscreen_context.h"
#include "engine/render/gl/gl_glow.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_overlay_renderer.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_render_target.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/material.h"
#include "engine/render/render_backend.h"

namespace kivo {

// Where a finished frame goes besides the back-end's own picture of the screen.
enum class GlPresentation {
    Offscreen,  // nowhere (headless runs, tests)
    Window,     // onto the context's default framebuffer, for the window to swap
};

// The OpenGL renderer: OpenGL 3.3 core, or OpenGL ES 3.0 with the same shaders. Cameras draw
// the screen into a buffer of its own, multisampled as QualitySettings says; after the cameras
// it is resolved in one blit into the frame's destination (the window's framebuffer, or an
// offscreen picture), and the overlay is drawn there at one sample per pixel. So a window and
// an offscreen context give the same pixels, and ReadScreen reads the frame as it was drawn
// (a window's only until it is presented).
//
// Within a camera: opaque shaders (Lit, Unlit, Fluorescent) write depth and show their front
// faces only; Transparent and Additive blend, show both faces and leave depth alone. Lit and
// Fluorescent surfaces take the ambient colour and up to kMaxLights lights (directional ones
// first), with a highlight as strong as the material's "_Specular" (0 by default);
// Fluorescent ones also shine with their own colour, so that they glow in the dark, and are
// scaled back to full brightness as a whole so that the sum keeps their hue.
// Particles are drawn after the camera's meshes, with their system's material (without one,
// as Transparent).
class GlRenderBackend : public RenderBackend {
public:
    // None, with the reason in error, when the current context cannot run the renderer. An
    // offscreen context handed over is kept, and made current whenever the back-end draws.
    static std::unique_ptr<GlRenderBackend> Create(GlPresentation presentation, std::string& error,
                                                   std::unique_ptr<EglOffscreenContext> context = nullptr);
    ~GlRenderBackend() override;

    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawCamera(const CameraPass& pass) override;
    void DrawOverlay(const OverlayPass& pass) override;
    void EndFrame() override;
    void ReadScreen(Texture& image) override;
    FrameDrawStats lastFrameDrawStats() const override { return lastFrameStats_; }

    // GPU copies held, for tests of the caches.
    std::size_t meshesHeld() const { return meshes_.size(); }
    std::size_t texturesHeld() const { return textures_.size(); }

private:
    struct TargetEntry {
        GlRenderTarget target;
        std::uint32_t generation = 0;
    };
    enum class Blend { Opaque, Alpha, Additive };

    GlRenderBackend(GlPresentation presentation, GlslDialect dialect, std::unique_ptr<EglOffscreenContext> context);
    bool BuildPrograms(std::string& error);
    void MakeCurrent() const;

    GlRenderTarget& TargetFor(const CameraPass& pass);
    GlRenderTarget& RenderTargetFor(const RenderTexture& texture);
    GLuint TextureName(const Texture* texture);
    const GlShaderProgram& Program(GlProgramKind kind) const { return programs_[static_cast<std::size_t>(kind)]; }
    const GlShaderProgram& ProgramFor(ShaderKind shader) const;

    void BeginPass(const CameraPass& pass);
    void UseProgram(const GlShaderProgram& program);
    void SetPassUniforms(const GlShaderProgram& program);
    void SetBlend(Blend blend);
    void SetFrontFaceFlipped(bool flipped);
    // Program, blending, placement and material of a surface about to be drawn.
    void PrepareSurface(const Material& material, const Mat4& model);
    void Draw(const DrawItem& item);
    void Count(FrameDrawStats drawn);
    void DrawParticles(const ParticleSystem& system);
    // The cameras' picture into the frame's destination, once a frame.
    void ResolveScreen();
    void BindDestinationForDrawing();
    GLuint DestinationFramebuffer() const;

    // Destroyed last, so that every GL object below goes while its context still lives.
    std::unique_ptr<EglOffscreenContext> context_;
    GlPresentation presentation_;
    GlslDialect dialect_;
    std::array<GlShaderProgram, kGlProgramKindCount> programs_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    std::unordered_map<std::uint32_t, TargetEntry> renderTargets_;  // by render texture slot
    GlRenderTarget screen_;
    // The window's colour format, which a resolve into it must match; RGBA offscreen.
    GLenum screenFormat_ = GL_RGBA8;
    bool screenResolved_ = true;
    std::unique_ptr<GlGlow> glow_;
    std::unique_ptr<GlOverlayRenderer> overlay_;
    GlVertexArray fullScreenVertexArray_;
    GlVertexArray particleVertexArray_;
    GlBuffer particleVertices_;
    GlBuffer particleIndices_;
    std::vector<GlSurfaceVertex> particleScratch_;
    std::vector<std::uint32_t> particleIndexScratch_;
    Material particleDefaultMaterial_{"Default-Particle", ShaderKind::Transparent};
    std::vector<Color32> readScratch_;
    FrameDrawStats frameStats_;
    FrameDrawStats lastFrameStats_;

    // The camera being drawn, and which programs have its uniforms yet.
    struct PassState {
        std::uint64_t serial = 0;
        Mat4 viewProjection{1.0f};
        Mat4 view{1.0f};
        Vec3 cameraPosition{0.0f};
        Vec3 ambient{0.0f};
        int lightCount = 0;
        std::array<Vec4, kMaxLights> lightVectors{};
        std::array<Vec4, kMaxLights> lightColors{};
    } pass_;
    std::array<std::uint64_t, kGlProgramKindCount> programPass_{};
    GLuint currentProgram_ = 0;
    Blend blend_ = Blend::Opaque;
    bool frontFaceFlipped_ = false;
};

}  // namespace kivo
