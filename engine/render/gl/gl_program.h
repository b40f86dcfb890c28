#pragma once

#include <array>
#include <string>

#include "engine/render/gl/gl_objects.h"
#include "engine/render/gl/gl_shader_sources.h"

namespace kivo {

// Every uniform any program of the back-end has.
enum class GlUniform {
    Model,
    ViewProjection,
    NormalMatrix,
    Color,
    MainTex,
    Textured,
    Ambient,
    LightCount,
    LightVector,
    LightColor,
    CameraPosition,
    Specular,
    ScreenSize,
    Texture,
    Source,
    Texel,
    Threshold,
    Step,
    Sigma,
    Glow,
    Intensity,
    kCount
};

// A linked program and where its uniforms are (-1 for those it does not have).
class GlShaderProgram {
public:
    // False, with the compiler's or the linker's message in error, when it does not build.
    bool Build(GlProgramKind kind, GlslDialect dialect, std::string& error);

    GLuint name() const { return program_.get(); }
    GLint Location(GlUniform uniform) const { return locations_[static_cast<std::size_t>(uniform)]; }

private:
    GlProgram program_;
    std::array<GLint, static_cast<std::size_t>(GlUniform::kCount)> locations_{};
};

}  // namespace kivo
