/*
 * Adds a glow to a render target in a chain of full-screen passes: bright parts are drawn at half
 * size, shrunk further for wide blurs, blurred along each axis and blended back. Each pass samples
 * what the one before it wrote, so the order is fixed. The two blur passes alternate between the
 * smallest level and a spare target of equal size, because a pass must not sample the texture it
 * draws into.
 */
#include "engine/render/gl/gl_glow.h"

#include <algorithm>

#include "engine/render/glow_effect.h"

namespace kivo {
namespace {

// The blur's spread in texels of the level it runs at: the kernel reaches two spreads out.
constexpr float kLargestSpread = 3.0f;
constexpr float kSmallestSpread = 0.5f;

void DrawFullScreen() { glDrawArrays(GL_TRIANGLES, 0, 3); }

}  // namespace

GlGlow::GlGlow(const GlShaderProgram& bright, const GlShaderProgram& downsample, const GlShaderProgram& blur,
               const GlShaderProgram& add)
    : bright_(bright), downsample_(downsample), blur_(blur), add_(add) {}

void GlGlow::Pass(GLuint source, const GlRenderTarget& into) {
    into.BindForDrawing();
    glBindTexture(GL_TEXTURE_2D, source);
    DrawFullScreen();
}

int GlGlow::Apply(const GlRenderTarget& target, const GlowEffect& glow) {
    const float spread = std::max(glow.radius, 0.0f) * static_cast<float>(target.height());
    // Picks the first level where the spread is at most kLargestSpread texels, or the last one.
    // Radius 0.01 at height 1080 gives 10.8 pixels: 5.4 texels at half size is too many, 2.7 at
    // quarter size fits, so level is 1.
    int level = 0;
    while (level + 1 < kLevels && spread / static_cast<float>(2 << level) > kLargestSpread) ++level;
    for (int i = 0; i <= level; ++i) {
        levels_[i].Configure(std::max(target.width() >> (i + 1), 1), std::max(target.height() >> (i + 1), 1), 1, 0);
    }
    const GlRenderTarget& smallest = levels_[level];
    blurred_.Configure(smallest.width(), smallest.height(), 1, 0);

    // These settings are not restored on return, and blending is left on by the last pass.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);

    glUseProgram(bright_.name());
    glUniform1i(bright_.Location(GlUniform::Source), 0);
    glUniform2f(bright_.Location(GlUniform::Texel), 1.0f / static_cast<float>(target.width()),
                1.0f / static_cast<float>(target.height()));
    glUniform1f(bright_.Location(GlUniform::Threshold), std::clamp(glow.threshold, 0.0f, 1.0f));
    Pass(target.texture(), levels_[0]);

    glUseProgram(downsample_.name());
    glUniform1i(downsample_.Location(GlUniform::Source), 0);
    for (int i = 1; i <= level; ++i) {
        const GlRenderTarget& from = levels_[i - 1];
        glUniform2f(downsample_.Location(GlUniform::Texel), 1.0f / static_cast<float>(from.width()),
                    1.0f / static_cast<float>(from.height()));
        Pass(from.texture(), levels_[i]);
    }

    // The floor keeps sigma above zero when the radius is zero or negative.
    const float sigma = std::max(spread / static_cast<float>(2 << level), kSmallestSpread);
    glUseProgram(blur_.name());
    glUniform1i(blur_.Location(GlUniform::Source), 0);
    glUniform1f(blur_.Location(GlUniform::Sigma), sigma);
    glUniform2f(blur_.Location(GlUniform::Step), 1.0f / static_cast<float>(smallest.width()), 0.0f);
    Pass(smallest.texture(), blurred_);
    glUniform2f(blur_.Location(GlUniform::Step), 0.0f, 1.0f / static_cast<float>(smallest.height()));
    Pass(blurred_.texture(), smallest);

    glUseProgram(add_.name());
    glUniform1i(add_.Location(GlUniform::Glow), 0);
    glUniform1f(add_.Location(GlUniform::Intensity), std::max(glow.intensity, 0.0f));
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour is summed, while the target's own alpha is kept.
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    Pass(smallest.texture(), target);
    constexpr int kBrightBlurAndAddPasses = 4;
    // Bright, two blurs and add make four; each level past the first costs one downsample.
    return kBrightBlurAndAddPasses + level;
}

}  // namespace kivo
