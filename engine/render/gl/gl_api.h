#pragma once

// The OpenGL entry points: libepoxy's on the desktop, WebGL 2 (OpenGL ES 3.0) on the web.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace kivo {

// Whether the current context is desktop OpenGL rather than OpenGL ES.
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The colour buffer a window draws into, as framebuffer queries name it.
inline GLenum GlWindowBackBuffer() {
#ifdef __EMSCRIPTEN__
    return GL_BACK;
#else
    return GlIsDesktop() ? GL_BACK_LEFT : GL_BACK;
#endif
}

// The current context's version times ten (33 for 3.3).
inline int GlVersion() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace kivo
