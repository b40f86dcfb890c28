#pragma once

#include <memory>
#include <string>

#include "engine/render/gl/egl_offscreen_context.h"
#include "engine/render/gl/gl_render_backend.h"

namespace kivo {

// The GL back-end on an offscreen context of its own; none, with the reason, where the
// context cannot be had or cannot run it.
std::unique_ptr<GlRenderBackend> MakeOffscreenGlRenderBackend(GlApi api, std::string& error);

// The renderer of headless runs: the GL back-end offscreen, or where there is no GL the null
// back-end, saying so in one log line (screenshots then show only the clear colour).
std::unique_ptr<RenderBackend> MakeOffscreenRenderBackend();

}  // namespace kivo
