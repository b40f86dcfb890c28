/*
 * Registers a world's cameras, lights, mesh renderers and particle systems and turns them into
 * passes for the back-end. A frame takes one snapshot of the drawable mesh renderers, culls and
 * sorts it anew for each camera, adds the overlay, and writes the waiting captures once the
 * back-end has ended the frame. The passes point into member lists that are refilled for the next
 * camera. CollectDrawables has to run before DrawCamera, which reads its snapshot.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/device/busy_indicator.h"
#include "engine/device/screen.h"
#include "engine/io/png.h"
#include "engine/render/busy_spinner.h"
#include "engine/render/camera.h"
#include "engine/render/glow_effect.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/particle_system.h"

namespace kivo {
namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

bool InMask(const Component& component, LayerMask mask) { return LayerInMask(component.gameObject().layer(), mask); }

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world), backend_(std::make_unique<NullRenderBackend>()) {
    supported_.fill(true);
    world_.OnPhase(FramePhase::Render, 0, [this] { OnRenderPhase(); });
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend != nullptr ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderSystem::Add(Camera& camera) { AddOnce(cameras_, &camera); }
void RenderSystem::Remove(Camera& camera) { std::erase(cameras_, &camera); }
void RenderSystem::Add(Light& light) { AddOnce(lights_, &light); }
void RenderSystem::Remove(Light& light) { std::erase(lights_, &light); }
// Each renderer knows its slot, so that thousands registered or removed at once (a large board's
// beads, a scene going) cost time linear in their number. A removal leaves a hole, closed before
// the next drawing, so the renderers keep their order of registration.
void RenderSystem::Add(Renderer& renderer) {
    auto* meshRenderer = dynamic_cast<MeshRenderer*>(&renderer);
    // Other kinds of renderer keep slot −1, which makes Remove ignore them too; a slot of 0 or
    // more means already registered, so a repeated Add changes nothing.
    if (meshRenderer == nullptr || renderer.drawSlot_ >= 0) return;
    renderer.drawSlot_ = static_cast<int>(meshRenderers_.size());
    meshRenderers_.push_back(meshRenderer);
}

void RenderSystem::Remove(Renderer& renderer) {
    if (renderer.drawSlot_ < 0) return;
    // Erasing here would shift the later renderers and make their slots wrong; the null keeps the
    // other indices valid until CloseRendererHoles.
    meshRenderers_[static_cast<std::size_t>(renderer.drawSlot_)] = nullptr;
    renderer.drawSlot_ = -1;
    rendererHoles_ = true;
}

void RenderSystem::CloseRendererHoles() {
    if (!rendererHoles_) return;
    rendererHoles_ = false;
    std::erase(meshRenderers_, nullptr);
    // Slots must follow the shift: [A, null, C] becomes [A, C], and C's slot goes from 2 to 1.
    for (std::size_t i = 0; i < meshRenderers_.size(); ++i) meshRenderers_[i]->drawSlot_ = static_cast<int>(i);
}
void RenderSystem::Add(ParticleSystem& system) { AddOnce(particleSystems_, &system); }
void RenderSystem::Remove(ParticleSystem& system) { std::erase(particleSystems_, &system); }

Camera* RenderSystem::mainCamera() const {
    for (Camera* camera : cameras_) {
        if (camera->isMain) return camera;
    }
    return nullptr;
}

void RenderSystem::OnRenderPhase() {
    if (drawOnlyWhenCaptured_ && pendingCaptures_.empty()) return;
    RenderFrame();
}

void RenderSystem::RenderFrame() {
    backend_->BeginFrame(Screen::width(), Screen::height());
    // Insertion sort: stable (creation order among equal depths) and free of allocations.
    cameraOrder_.assign(cameras_.begin(), cameras_.end());
    // Sorts a copy, because mainCamera and the tie-breaking need cameras_ in order of
    // registration. Depths 1, 0, 1 become 0, 1, 1.
    for (std::size_t i = 1; i < cameraOrder_.size(); ++i) {
        Camera* camera = cameraOrder_[i];
        std::size_t j = i;
        for (; j > 0 && cameraOrder_[j - 1]->depth > camera->depth; --j) cameraOrder_[j] = cameraOrder_[j - 1];
        cameraOrder_[j] = camera;
    }
    CollectDrawables();
    for (Camera* camera : cameraOrder_) DrawCamera(*camera);
    DrawOverlay();
    backend_->EndFrame();
    // This and drawnFrame_ must be set before the captures are written: WritePendingCaptures calls
    // CaptureScreenshotAsTexture, which would otherwise find the picture stale and call
    // RenderFrame again, without end.
    screenPresented_ = false;
    ++framesRendered_;
    drawnFrame_ = world_.frameCount();
    WritePendingCaptures();
}

void RenderSystem::RenderCamera(Camera& camera) {
    CollectDrawables();
    DrawCamera(camera);
}

void RenderSystem::CollectDrawables() {
    drawables_.clear();
    CloseRendererHoles();
    for (const MeshRenderer* renderer : meshRenderers_) {
        // CollectItems subtracts 1 from the number of materials, which would wrap round at zero.
        if (renderer->sharedMaterials().empty()) continue;
        const MeshFilter* filter = renderer->meshFilter();
        const Mesh* mesh = filter != nullptr ? filter->sharedMesh().get() : nullptr;
        if (mesh == nullptr || mesh->vertexCount() == 0) continue;
        // The matrix is copied here and the draw items point at the copy, so drawables_ must not
        // grow again before the cameras have drawn.
        drawables_.push_back(
            Drawable{renderer, mesh, renderer->transform().localToWorldMatrix(), renderer->gameObject().layer()});
    }
}

void RenderSystem::DrawCamera(Camera& camera) {
    CameraPass pass;
    pass.camera = &camera;
    pass.target = camera.targetTexture.get();
    pass.width = camera.pixelWidth();
    pass.height = camera.pixelHeight();
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.clearFlags = camera.clearFlags;
    pass.backgroundColor = camera.backgroundColor;
    pass.ambientColor = ambientColor;
    const Renderer* backdrop = DrawnBackdrop(camera);
    // A backdrop is replaced by clearing to its first material's colour, whatever clear flags the
    // camera has; CollectItems then leaves its mesh out.
    if (backdrop != nullptr) {
        pass.clearFlags = CameraClearFlags::SolidColor;
        pass.backgroundColor = backdrop->sharedMaterial()->color();
    }

    CollectItems(camera, pass.view, backdrop);
    pass.items = items_;
    pass.particleSystems = visibleParticles_;

    lightItems_.clear();
    for (const Light* light : lights_) {
        lightItems_.push_back(LightItem{light->type, light->color, light->intensity, light->range,
                                        light->transform().position(), light->transform().forward()});
    }
    pass.lights = lightItems_;

    const auto* glow = camera.gameObject().GetComponent<GlowEffect>();
    pass.glow = glow != nullptr && glow->isActiveAndEnabled() ? glow : nullptr;
    backend_->DrawCamera(pass);
}

// The first usable entry wins: alive, registered, with a first material to take the colour from,
// and on a layer the camera sees.
const Renderer* RenderSystem::DrawnBackdrop(const Camera& camera) {
    for (const Ref<Renderer>& backdrop : camera.backdrops) {
        if (backdrop && backdrop->drawSlot_ >= 0 && backdrop->sharedMaterial() != nullptr &&
            LayerInMask(backdrop->gameObject().layer(), camera.cullingMask)) {
            return backdrop.Get();
        }
    }
    return nullptr;
}

void RenderSystem::CollectItems(const Camera& camera, const Mat4& view, const Renderer* backdrop) {
    items_.clear();
    for (const Drawable& drawable : drawables_) {
        if (!LayerInMask(drawable.layer, camera.cullingMask) || drawable.renderer == backdrop) continue;
        const auto& materials = drawable.renderer->sharedMaterials();
        const float depth = (view * drawable.localToWorld[3]).z;
        for (int subMesh = 0; subMesh < drawable.mesh->subMeshCount(); ++subMesh) {
            // With 2 materials and 4 sub-meshes the slots are 0, 1, 1, 1.
            const auto slot = std::min(static_cast<std::size_t>(subMesh), materials.size() - 1);
            const Material* material = materials[slot].get();
            if (material == nullptr || drawable.mesh->GetTriangles(subMesh).empty()) continue;
            items_.push_back(
                DrawItem{drawable.mesh, subMesh, material, &drawable.localToWorld, material->renderQueue(), depth});
        }
    }
    // Within a queue, opaque items at depths 2 and 5 go 2, 5, so that the depth test can reject
    // what is hidden; blended ones go 5, 2, so that each blends over what lies behind it.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
        return a.renderQueue < kFirstBlendedQueue ? a.viewDepth < b.viewDepth : a.viewDepth > b.viewDepth;
    });

    visibleParticles_.clear();
    for (const ParticleSystem* system : particleSystems_) {
        if (system->particleCount() > 0 && InMask(*system, camera.cullingMask)) visibleParticles_.push_back(system);
    }
}

void RenderSystem::DrawOverlay() {
    overlay_.clear();
    // Calling an empty std::function throws, hence the test. The spinner is appended last because
    // later quads lie on top.
    if (overlaySource_) overlaySource_(overlay_);
    if (BusyIndicator::isRunning()) {
        AppendBusySpinner(overlay_, BusyIndicator::style(), world_.time(), Screen::width(), Screen::height());
    }
    if (!overlay_.empty()) backend_->DrawOverlay(OverlayPass{Screen::width(), Screen::height(), overlay_});
}

// The caller shares the outcome with the queue, and its tried flag turns true once
// WritePendingCaptures has handled it. The waiting entry also makes OnRenderPhase draw in
// capture-only mode.
std::shared_ptr<const ScreenCaptureOutcome> RenderSystem::CaptureScreenshot(std::string path) {
    auto outcome = std::make_shared<ScreenCaptureOutcome>();
    pendingCaptures_.push_back({std::move(path), outcome});
    return outcome;
}

std::shared_ptr<Texture> RenderSystem::CaptureScreenshotAsTexture() {
    // In capture-only mode with drawnFrame_ 41 and world frame 42 this renders; a second call in
    // frame 42 reads the same picture, unless it was presented meanwhile. The initial drawnFrame_,
    // the largest 64-bit value, makes the first call render.
    if ((drawOnlyWhenCaptured_ && drawnFrame_ != world_.frameCount()) || screenPresented_) RenderFrame();
    auto image = std::make_shared<Texture>();
    backend_->ReadScreen(*image);
    return image;
}

void RenderSystem::WritePendingCaptures() {
    if (pendingCaptures_.empty()) return;
    // One read serves all waiting paths; a failed write is logged and recorded, and the loop goes
    // on to the next.
    const std::shared_ptr<Texture> image = CaptureScreenshotAsTexture();
    for (const PendingCapture& capture : pendingCaptures_) {
        const Status status = WritePngFile(capture.path, image->width(), image->height(), image->pixels());
        if (!status.Ok()) Log::Error("Screen capture to \"" + capture.path + "\" failed: " + status.error);
        capture.outcome->tried = true;
        capture.outcome->error = status.error;
    }
    pendingCaptures_.clear();
}

bool IsShaderSupported(const Material& material) {
    return World::Current().Service<RenderSystem>().IsShaderSupported(material.shader());
}

}  // namespace kivo
