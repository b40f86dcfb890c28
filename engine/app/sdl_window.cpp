/*
 * Creates a window and its OpenGL context as a pair and owns both until the object is destroyed.
 * Open sets the context attributes, makes the window, then the context, and passes them to the
 * private constructor, which makes the context current and reads the vsync state and GL version
 * once. The size and refresh getters ask SDL on each call instead, so they follow resizes and
 * moves between displays.
 */
#include "engine/app/sdl_window.h"

#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace kivo {
namespace {

constexpr int kGlMajor = 3;
constexpr int kGlMinor = 3;

// The context attributes for the next window. The renderer draws into a buffer of its own,
// anti-aliased as the quality settings say, and only copies it to the window, so the window's
// buffer needs neither samples nor depth. An OpenGL ES 3.0 build changes only the profile and
// the version here.
void RequestContext() {
    // SDL keeps these attributes globally from one window to the next, so earlier settings are
    // cleared first.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowRequest& request, std::string& error) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // SDL reads the attributes while it creates the window and the context, so they must be set
    // before either.
    RequestContext();
    SDL_Window* window = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          request.width, request.height, flags);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        // The message is built before the window is destroyed, as that call could replace SDL's
        // last error.
        error = "no OpenGL " + std::to_string(kGlMajor) + "." + std::to_string(kGlMinor) + " window: " + SDL_GetError();
        if (window != nullptr) SDL_DestroyWindow(window);
        return nullptr;
    }
    auto opened = std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
    // Versions are packed as major times ten plus minor: 4.6 gives 46 and passes against 33, while
    // 3.2 gives 32 and fails. On failure, opened's destructor frees the context and the window.
    if (opened->glVersion_ >= kGlMajor * 10 + kGlMinor) return opened;
    error = "OpenGL " + std::to_string(kGlMajor) + "." + std::to_string(kGlMinor) + " is not available";
    return nullptr;
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {
    // The swap interval and the version query below both act on the current context.
    SDL_GL_MakeCurrent(window_, context_);
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    glVersion_ = epoxy_gl_version();
}

SdlWindow::~SdlWindow() {
    // The context goes first, while the window it was made for still exists.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

int SdlWindow::width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int SdlWindow::height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

int SdlWindow::drawableWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(window_, &w, nullptr);
    return w;
}

int SdlWindow::drawableHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &h);
    return h;
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace kivo
