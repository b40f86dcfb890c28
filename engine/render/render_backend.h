#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/layer_mask.h"
#include "engine/device/screen.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"

namespace kivo {

class GlowEffect;
class Material;
class Mesh;
class ParticleSystem;
class RenderTexture;
class Texture;

// One sub-mesh to draw with one material.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const Mat4* localToWorld = nullptr;
    int renderQueue = 0;
    float viewDepth = 0.0f;  // of the object's origin, along the camera's view axis
};

struct LightItem {
    LightType type = LightType::Directional;
    Color color;
    float intensity = 1.0f;
    float range = 0.0f;
    Vec3 position{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

// What one camera draws. Items come in render-queue order; within the opaque queues nearest
// first, within the blended queues (kFirstBlendedQueue and later) farthest first. Everything
// pointed to lives until DrawCamera returns.
struct CameraPass {
    const Camera* camera = nullptr;
    RenderTexture* target = nullptr;  // none: the screen
    int width = 0;
    int height = 0;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor;
    Color ambientColor;
    std::span<const DrawItem> items;
    std::span<const ParticleSystem* const> particleSystems;
    std::span<const LightItem> lights;
    const GlowEffect* glow = nullptr;  // the enabled glow of this camera, if any
};

// A quad over the cameras' picture (the UI, the busy indicator), in screen pixels from the
// bottom-left corner.
struct OverlayQuad {
    std::array<Vec2, 4> corners{};  // bottom-left, top-left, top-right, bottom-right
    const Texture* texture = nullptr;  // none: the colour alone
    // Texture coordinates of the bottom-left and the top-right corner; v counts from the
    // texture's bottom row.
    Vec2 uvMin{0.0f};
    Vec2 uvMax{1.0f};
    Color color;
    // Shows fillAmount of a turn about the quad's centre, from fillStart radians clockwise
    // from the top, turning clockwise or not.
    float fillAmount = 1.0f;
    float fillStart = 0.0f;
    bool fillClockwise = true;
    // Only the part inside clip is drawn.
    bool clipped = false;
    PixelRect clip;
};

// What is drawn over the screen after the cameras, first quad lowest. Everything pointed to
// lives until DrawOverlay returns.
struct OverlayPass {
    int width = 0;
    int height = 0;
    std::span<const OverlayQuad> quads;
};

// What one drawn frame asked of the GPU, for benchmarks: every draw call (meshes, particles,
// post-effect passes, overlay batches, copies to the window) and the triangles they drew.
struct FrameDrawStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
};

// Draws what the render system hands it: a GL back-end in a window or offscreen, a null one
// where there is no GL. Shaders it cannot run are reported through RenderSystem::SetShaderSupported.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void DrawCamera(const CameraPass& pass) = 0;
    // Called once a frame after the cameras when there is something to draw over them.
    virtual void DrawOverlay(const OverlayPass&) {}
    virtual void EndFrame() = 0;
    // The screen as the last frame left it, screen-sized RGBA rows from the top.
    virtual void ReadScreen(Texture& image) = 0;
    // Of the last frame that ended; a back-end that draws nothing counts nothing.
    virtual FrameDrawStats lastFrameDrawStats() const { return {}; }
};

}  // namespace kivo
