#pragma once

#include <string>
#include <string_view>

namespace kivo {

// GLSL 3.30 core for desktop OpenGL, GLSL ES 3.00 for OpenGL ES 3.0 and WebGL 2. The shader
// bodies are written in the language both share, so the two differ only in the lines
// ShaderText puts in front.
enum class GlslDialect { Glsl330, Essl300 };

// The programs of the back-end.
enum class GlProgramKind {
    SurfaceUnlit,
    SurfaceLit,
    SurfaceFluorescent,
    Overlay,
    GlowBright,
    GlowDownsample,
    GlowBlur,
    GlowAdd,
};

inline constexpr int kGlProgramKindCount = 8;
// Lights a lit surface takes at most; the brightest win.
inline constexpr int kMaxLights = 4;

struct ProgramSource {
    const char* name;
    std::string_view vertexBody;
    std::string_view fragmentBody;
    std::string_view defines;  // in front of both bodies
};

ProgramSource ProgramSourceFor(GlProgramKind kind);

// A whole shader: the dialect's version line (and default precisions), the defines, the body.
std::string ShaderText(GlslDialect dialect, std::string_view defines, std::string_view body);

}  // namespace kivo
