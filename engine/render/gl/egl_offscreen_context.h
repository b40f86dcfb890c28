#pragma once

#include <memory>
#include <string>

namespace kivo {

enum class GlApi {
    DesktopCore,  // OpenGL 3.3 core
    Es,           // OpenGL ES 3.0
};

// An OpenGL context without a window or a display server: EGL on Mesa's surfaceless
// platform. It has no default framebuffer, so whatever draws into it brings its own.
class EglOffscreenContext {
public:
    // None, with the reason in error, where EGL, the platform or the context is missing.
    static std::unique_ptr<EglOffscreenContext> Create(GlApi api, std::string& error);
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    GlApi api() const { return api_; }
    // Makes the context current on this thread unless it is already.
    void MakeCurrent() const;

private:
    EglOffscreenContext(void* display, void* context, GlApi api) : display_(display), context_(context), api_(api) {}

    [[maybe_unused]] void* display_;  // none on the web
    void* context_;
    GlApi api_;
};

}  // namespace kivo
