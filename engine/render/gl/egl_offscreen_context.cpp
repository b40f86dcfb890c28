/*
 * Opens an OpenGL context that needs no window and manages the EGL display that all such contexts
 * share. Create checks for the library and the platform, opens the display, counts itself as a
 * user and only then makes the context and sets it current. Every later failure gives that count
 * back, as the destructor does, and whoever brings it to zero terminates the display. One mutex
 * covers the count together with the opening and closing, so that one thread cannot terminate the
 * display while another is opening it.
 */
#include "engine/render/gl/egl_offscreen_context.h"

#include <cstdio>
#include <mutex>

#include <epoxy/egl.h>

namespace kivo {
namespace {

constexpr const char* kSurfacelessExtension = "EGL_MESA_platform_surfaceless";

// Every context of the process shares the one surfaceless display; it is terminated when
// the last of them goes, as terminating it takes every context on it along.
struct DisplayUsers {
    std::mutex mutex;
    int count = 0;
};

DisplayUsers& Users() {
    // Made on first use, which the language guarantees happens once even when several threads
    // arrive together.
    static DisplayUsers users;
    return users;
}

std::string EglError(const char* what) {
    char code[16];
    // eglGetError reports on the latest EGL call of this thread and then resets, so this has to
    // run before any clean-up call.
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::Create(GlApi api, std::string& error) {
    // libepoxy loads EGL at run time, so its presence is settled before the first EGL call.
    if (!epoxy_has_egl()) {
        error = "no EGL library";
        return nullptr;
    }
    // Asked without a display, this lists the extensions of EGL itself; the answer is null where
    // EGL does not support such a query.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientExtensions == nullptr || !epoxy_extension_in_string(clientExtensions, kSurfacelessExtension)) {
        error = std::string("EGL lacks ") + kSurfacelessExtension;
        return nullptr;
    }
    std::lock_guard lock(Users().mutex);
    // The same platform and arguments give the same display again, and initializing one that is
    // already open does no harm.
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
        error = EglError("opening the surfaceless EGL display");
        return nullptr;
    }
    // Counted from here on, so each failure below must count down again.
    ++Users().count;
    const bool es = api == GlApi::Es;
    EGLContext context = EGL_NO_CONTEXT;
    if (eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API) == EGL_TRUE) {
        const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        const EGLint embedded[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        // No config is named, since there is no surface whose format the context would have to
        // match.
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, es ? embedded : desktop);
    }
    // Also reached when eglBindAPI failed, as context then still has its initial value.
    if (context == EGL_NO_CONTEXT) {
        error = EglError(es ? "creating an OpenGL ES 3.0 context" : "creating an OpenGL 3.3 core context");
        if (--Users().count == 0) eglTerminate(display);
        return nullptr;
    }
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
        error = EglError("making the offscreen context current");
        eglDestroyContext(display, context);
        if (--Users().count == 0) eglTerminate(display);
        return nullptr;
    }
    return std::unique_ptr<EglOffscreenContext>(new EglOffscreenContext(display, context, api));
}

EglOffscreenContext::~EglOffscreenContext() {
    std::lock_guard lock(Users().mutex);
    // A context that is current is only marked for deletion by EGL, so it is released from this
    // thread first.
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    if (--Users().count == 0) eglTerminate(display_);
}

void EglOffscreenContext::MakeCurrent() const {
    // Skips the switch when nothing would change, as making a context current flushes the one
    // before it.
    if (eglGetCurrentContext() != context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

}  // namespace kivo
