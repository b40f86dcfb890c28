#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/render/render_backend.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shader.h"

namespace kivo {

class Camera;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class Texture;

// The world's cameras, lights and renderers, drawn through a back-end in the frame's render
// phase: every enabled camera on an active object, lowest depth first (the one enabled first among
// equals), then the screen captures asked for during the frame are taken.
class RenderSystem : public WorldService {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    // The null back-end until a window or an offscreen context brings its own.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }

    // Whether this device runs the shader; a material whose shader does not run takes its
    // low-quality path. Everything runs until the back-end (or a test) says otherwise.
    bool IsShaderSupported(ShaderKind kind) const { return supported_[static_cast<std::size_t>(kind)]; }
    void SetShaderSupported(ShaderKind kind, bool supported) { supported_[static_cast<std::size_t>(kind)] = supported; }

    // The light every Lit surface gets on top of the lights.
    Color ambientColor{0.45f, 0.45f, 0.5f, 1.0f};

    Camera* mainCamera() const;
    // Draws one camera now, into its target.
    void RenderCamera(Camera& camera);
    // After this frame is drawn, the screen is written to the file as PNG; a failure is logged.
    std::shared_ptr<const ScreenCaptureOutcome> CaptureScreenshot(std::string path);
    // The screen as last drawn.
    std::shared_ptr<Texture> CaptureScreenshotAsTexture();

    // Headless runs draw only the frames someone looks at: one with a screenshot pending, or
    // one that CaptureScreenshotAsTexture asks for after its render phase (it is drawn then),
    // so a long scripted run costs only its logic. Windows draw every frame (the default).
    void SetDrawOnlyWhenCaptured(bool onlyWhenCaptured) { drawOnlyWhenCaptured_ = onlyWhenCaptured; }

    int framesRendered() const { return framesRendered_; }

    // The window showed the frame drawn: its picture can no longer be read back, so a capture
    // draws the frame again.
    void ScreenPresented() { screenPresented_ = true; }

    // Adds the quads drawn over the cameras (the UI's canvases) to the list, each frame after
    // the cameras; the busy indicator goes over them.
    using OverlaySource = std::function<void(std::vector<OverlayQuad>&)>;
    void SetOverlaySource(OverlaySource source) { overlaySource_ = std::move(source); }

private:
    friend class Camera;
    friend class Light;
    friend class ParticleSystem;
    friend class Renderer;
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Light& light);
    void Remove(Light& light);
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void CloseRendererHoles();
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

    // A mesh renderer as it stands this frame, shared by every camera that draws it.
    struct Drawable {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        Mat4 localToWorld;
        int layer;
    };

    void OnRenderPhase();
    void RenderFrame();
    void CollectDrawables();
    void DrawCamera(Camera& camera);
    void CollectItems(const Camera& camera, const Mat4& view, const Renderer* backdrop);
    static const Renderer* DrawnBackdrop(const Camera& camera);
    void DrawOverlay();
    void WritePendingCaptures();

    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    std::array<bool, kShaderKindCount> supported_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshRenderers_;  // in order of registration; none in a removed one's slot
    bool rendererHoles_ = false;
    std::vector<ParticleSystem*> particleSystems_;
    struct PendingCapture {
        std::string path;
        std::shared_ptr<ScreenCaptureOutcome> outcome;
    };
    std::vector<PendingCapture> pendingCaptures_;
    OverlaySource overlaySource_;
    int framesRendered_ = 0;
    bool drawOnlyWhenCaptured_ = false;
    bool screenPresented_ = false;
    std::uint64_t drawnFrame_ = ~std::uint64_t{0};  // the world's frame the screen shows; none yet

    // Reused from frame to frame so that drawing allocates nothing.
    std::vector<Camera*> cameraOrder_;
    std::vector<Drawable> drawables_;
    std::vector<DrawItem> items_;
    std::vector<const ParticleSystem*> visibleParticles_;
    std::vector<LightItem> lightItems_;
    std::vector<OverlayQuad> overlay_;
};

// Whether the current world's device runs the material's shader.
bool IsShaderSupported(const Material& material);

}  // namespace kivo
