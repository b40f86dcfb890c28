/*
 * Builds the GL back-end on an offscreen context, with the null back-end as the fallback for
 * callers that need a renderer either way.
 */
#include "engine/render/gl/offscreen_render_backend.h"

#include "engine/core/log.h"
#include "engine/render/null_render_backend.h"

namespace kivo {

std::unique_ptr<GlRenderBackend> MakeOffscreenGlRenderBackend(GlApi api, std::string& error) {
    std::unique_ptr<EglOffscreenContext> context = EglOffscreenContext::Create(api, error);
    if (context == nullptr) return nullptr;
    // The back-end takes over the context, so the caller has a single object to keep.
    return GlRenderBackend::Create(GlPresentation::Offscreen, error, std::move(context));
}

std::unique_ptr<RenderBackend> MakeOffscreenRenderBackend() {
    std::string error;
    if (auto backend = MakeOffscreenGlRenderBackend(GlApi::DesktopCore, error)) return backend;
    Log::Warning("No offscreen OpenGL (" + error + "); drawing nothing, so screenshots show only the clear colour.");
    return std::make_unique<NullRenderBackend>();
}

}  // namespace kivo
