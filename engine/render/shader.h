#pragma once

namespace kivo {

// The shaders a material can be drawn with. Every one takes vertex colours times "_Color",
// times "_MainTex" where the material has one.
enum class ShaderKind {
    Lit,          // soft daylight: the scene's lights plus the ambient term
    Unlit,        // colours as they are
    Transparent,  // unlit, blended by alpha, drawn after the opaque queue
    Additive,     // unlit, added onto what is behind (glows, particles)
    Fluorescent,  // lit, and what is bright in it feeds the glow post-effect
};

inline constexpr int kShaderKindCount = 5;
inline constexpr int kOpaqueQueue = 2000;
inline constexpr int kTransparentQueue = 3000;
// Queues from here on are drawn back to front, after the opaque ones.
inline constexpr int kFirstBlendedQueue = 2500;

int DefaultRenderQueue(ShaderKind kind);
const char* ShaderName(ShaderKind kind);

}  // namespace kivo
