#pragma once

#include <array>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_render_target.h"

namespace kivo {

class GlowEffect;

// The glow post-effect: what is brighter than the threshold in a picture is blurred at a
// fraction of its size and added back onto it.
class GlGlow {
public:
    // The programs are those of the back-end; a vertex array is bound for the passes.
    GlGlow(const GlShaderProgram& bright, const GlShaderProgram& downsample, const GlShaderProgram& blur,
           const GlShaderProgram& add);

    // The target's picture must be resolved; the glow goes onto its drawing framebuffer. Gives
    // the number of full-screen passes drawn.
    int Apply(const GlRenderTarget& target, const GlowEffect& glow);

private:
    // Half, quarter and eighth size.
    static constexpr int kLevels = 3;

    static void Pass(GLuint source, const GlRenderTarget& into);

    const GlShaderProgram& bright_;
    const GlShaderProgram& downsample_;
    const GlShaderProgram& blur_;
    const GlShaderProgram& add_;
    std::array<GlRenderTarget, kLevels> levels_;
    GlRenderTarget blurred_;
};

}  // namespace kivo
