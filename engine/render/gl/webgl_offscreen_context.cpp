// The offscreen context of headless runs in the browser: WebGL 2 (OpenGL ES 3.0, whatever
// api asks for) on the page's canvas, whose own picture stays unused as the renderer draws
// into buffers of its own.
#include <emscripten/html5.h>

#include "engine/render/gl/egl_offscreen_context.h"
#include "engine/render/gl/webgl_context.h"

namespace kivo {

int CreateCanvasWebGl2Context(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        error = "the browser gives no WebGL 2 context";
        return 0;
    }
    emscripten_webgl_make_context_current(context);
    return static_cast<int>(context);
}

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::Create(GlApi, std::string& error) {
    const int context = CreateCanvasWebGl2Context(error);
    if (context == 0) return nullptr;
    auto created = std::unique_ptr<EglOffscreenContext>(
        new EglOffscreenContext(nullptr, reinterpret_cast<void*>(static_cast<std::intptr_t>(context)), GlApi::Es));
    created->MakeCurrent();
    return created;
}

EglOffscreenContext::~EglOffscreenContext() {
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context_)));
}

void EglOffscreenContext::MakeCurrent() const {
    const auto handle = static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context_));
    if (emscripten_webgl_get_current_context() != handle) emscripten_webgl_make_context_current(handle);
}

}  // namespace kivo
