#include "engine/render/gl/gl_shader_sources.h"

namespace kivo {
namespace {

// Attributes are matched by location number, so the vertex layout on the C++ side has to keep to 0
// to 3 in this order. The world position is worked out on its own because lighting is done in
// world space. The normal is left at whatever length the matrix gives it; the fragment shader
// normalises it after interpolation.
constexpr std::string_view kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// SHADING 0: colours as they are; 1: lit; 2: lit and shining with its own colour.
constexpr std::string_view kSurfaceFragment = R"(
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uTextured;
#if SHADING > 0
uniform vec3 uAmbient;
uniform int uLightCount;
// xyz: the direction towards a directional light (w 0), or a point light's position (w 1).
uniform vec4 uLightVector[MAX_LIGHTS];
// rgb: colour times intensity; w: a point light's range.
uniform vec4 uLightColor[MAX_LIGHTS];
uniform vec3 uCameraPosition;
uniform float uSpecular;
#endif

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;

#if SHADING > 0
vec3 Shade(vec3 albedo) {
    float normalLength = length(vNormal);
    if (normalLength < 1e-6) return albedo * uAmbient;  // a mesh without normals
    vec3 n = vNormal / normalLength;
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight = uLightVector[i].xyz;
        float attenuation = 1.0;
        if (uLightVector[i].w > 0.5) {
            toLight -= vWorldPosition;
            float distance = length(toLight);
            attenuation = clamp(1.0 - distance / max(uLightColor[i].w, 1e-4), 0.0, 1.0);
            attenuation *= attenuation;
            toLight /= max(distance, 1e-6);
        }
        float lambert = max(dot(n, toLight), 0.0);
        diffuse += uLightColor[i].rgb * (lambert * attenuation);
        if (uSpecular > 0.0 && lambert > 0.0) {
            vec3 halfway = normalize(toLight + toEye);
            specular += uLightColor[i].rgb * (pow(max(dot(n, halfway), 0.0), SHININESS) * uSpecular * attenuation);
        }
    }
    return albedo * diffuse + specular;
}
#endif

void main() {
    vec4 base = vColor * uColor;
    if (uTextured != 0) base *= texture(uMainTex, vUv);
#if SHADING == 0
    fragColor = base;
#else
    vec3 shaded = Shade(base.rgb);
#if SHADING == 2
    // Lit and shining at once passes full brightness; scaled back as a whole, the surface
    // keeps its hue instead of each channel clipping on its own towards white.
    shaded += base.rgb;
    shaded /= max(1.0, max(shaded.r, max(shaded.g, shaded.b)));
#endif
    fragColor = vec4(shaded, base.a);
#endif
}
)";

// Positions are in pixels with y going up from the bottom, the same space as gl_FragCoord, so the
// clip rectangle compares directly: x 400 on a screen 800 wide gives 400 / 800 * 2 - 1 = 0, the
// middle. Fill and clip are flat, taken from one vertex of each triangle, so all corners of a quad
// should carry the same values.
constexpr std::string_view kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec4 aClip;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vFill;
flat out vec4 vClip;

void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
    vClip = aClip;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vFill: the share of a turn shown, where it starts (radians clockwise from the top), its
// direction (1 clockwise, -1 counter-clockwise), and whether the quad is textured.
// vClip: the pixels outside min x, min y, max x, max y are not drawn.
constexpr std::string_view kOverlayFragment = R"(
uniform sampler2D uTexture;

in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vFill;
flat in vec4 vClip;
layout(location = 0) out vec4 fragColor;

const float kTau = 6.28318530718;

void main() {
    vec2 pixel = gl_FragCoord.xy;
    if (pixel.x < vClip.x || pixel.y < vClip.y || pixel.x > vClip.z || pixel.y > vClip.w) discard;
    if (vFill.x < 1.0) {
        vec2 fromCentre = vLocal - vec2(0.5);
        float turned = mod((atan(fromCentre.x, fromCentre.y) - vFill.y) * vFill.z, kTau);
        if (turned > vFill.x * kTau) discard;
    }
    vec4 color = vColor;
    if (vFill.w > 0.5) color *= texture(uTexture, vUv);
    fragColor = color;
}
)";

// One triangle over the whole target; needs no vertex buffer.
constexpr std::string_view kFullScreenVertex = R"(
out vec2 vUv;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Half the size of the source. The bright pass (BRIGHT 1) keeps what is brighter than the
// threshold: nothing at the threshold, the whole colour at full brightness; each tap is
// weighed on its own, so that the soft edge of a bright thing still counts.
constexpr std::string_view kGlowDownsampleFragment = R"(
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;

in vec2 vUv;
layout(location = 0) out vec4 fragColor;

vec3 Tap(vec2 offset) {
    vec3 c = texture(uSource, vUv + uTexel * offset).rgb;
#if BRIGHT
    float brightness = max(c.r, max(c.g, c.b));
    c *= clamp((brightness - uThreshold) / max(1.0 - uThreshold, 1e-4), 0.0, 1.0);
#endif
    return c;
}

void main() {
    fragColor = vec4(0.25 * (Tap(vec2(-1.0, -1.0)) + Tap(vec2(1.0, -1.0)) + Tap(vec2(-1.0, 1.0)) + Tap(vec2(1.0, 1.0))),
                     1.0);
}
)";

// One direction of a Gaussian blur; uStep is one texel along it.
constexpr std::string_view kGlowBlurFragment = R"(
uniform sampler2D uSource;
uniform vec2 uStep;
uniform float uSigma;

in vec2 vUv;
layout(location = 0) out vec4 fragColor;

void main() {
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int i = -BLUR_RADIUS; i <= BLUR_RADIUS; ++i) {
        float x = float(i);
        float weight = exp(-x * x / (2.0 * uSigma * uSigma));
        sum += texture(uSource, vUv + uStep * x).rgb * weight;
        total += weight;
    }
    fragColor = vec4(sum / total, 1.0);
}
)";

// Drawn with additive blending; alpha 0 leaves the target's alpha as it is.
constexpr std::string_view kGlowAddFragment = R"(
uniform sampler2D uGlow;
uniform float uIntensity;

in vec2 vUv;
layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = vec4(texture(uGlow, vUv).rgb * uIntensity, 0.0);
}
)";

constexpr std::string_view kNoDefines = "";

}  // namespace

ProgramSource ProgramSourceFor(GlProgramKind kind) {
    switch (kind) {
        case GlProgramKind::SurfaceUnlit: return {"unlit surface", kSurfaceVertex, kSurfaceFragment, "#define SHADING 0\n"};
        case GlProgramKind::SurfaceLit:
            return {"lit surface", kSurfaceVertex, kSurfaceFragment,
                    "#define SHADING 1\n#define MAX_LIGHTS 4\n#define SHININESS 24.0\n"};
        case GlProgramKind::SurfaceFluorescent:
            return {"fluorescent surface", kSurfaceVertex, kSurfaceFragment,
                    "#define SHADING 2\n#define MAX_LIGHTS 4\n#define SHININESS 24.0\n"};
        case GlProgramKind::Overlay: return {"overlay", kOverlayVertex, kOverlayFragment, kNoDefines};
        case GlProgramKind::GlowBright:
            return {"glow bright pass", kFullScreenVertex, kGlowDownsampleFragment, "#define BRIGHT 1\n"};
        case GlProgramKind::GlowDownsample:
            return {"glow downsample", kFullScreenVertex, kGlowDownsampleFragment, "#define BRIGHT 0\n"};
        case GlProgramKind::GlowBlur:
            return {"glow blur", kFullScreenVertex, kGlowBlurFragment, "#define BLUR_RADIUS 6\n"};
        case GlProgramKind::GlowAdd: return {"glow add", kFullScreenVertex, kGlowAddFragment, kNoDefines};
    }
    return {"unknown", kFullScreenVertex, kGlowAddFragment, kNoDefines};
}

// The order is fixed: GLSL wants the version line before anything else, and the defines have to
// precede the body whose #if lines test them. Each define ends with its own line break, as nothing
// is put between the parts.
std::string ShaderText(GlslDialect dialect, std::string_view defines, std::string_view body) {
    std::string text = dialect == GlslDialect::Glsl330 ? "#version 330 core\n" : "#version 300 es\n";
    // ES fragment shaders have no default float precision; highp everywhere keeps the two
    // dialects' pictures alike.
    if (dialect == GlslDialect::Essl300) text += "precision highp float;\nprecision highp int;\n";
    text += defines;
    text += body;
    return text;
}

}  // namespace kivo
