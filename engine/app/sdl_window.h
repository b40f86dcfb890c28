#pragma once

#include <memory>
#include <string>

#include <SDL.h>

namespace kivo {

struct WindowRequest {
    std::string title;
    int width = 1280;
    int height = 800;
    bool fullscreen = false;
};

// A resizable window with an OpenGL 3.3 core context, current on this thread. The video
// subsystem must be up (SDL_InitSubSystem(SDL_INIT_VIDEO)).
class SdlWindow {
public:
    // None, with the reason in error, when no window or context can be had.
    static std::unique_ptr<SdlWindow> Open(const WindowRequest& request, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    int width() const;  // in window units
    int height() const;
    int drawableWidth() const;  // in pixels
    int drawableHeight() const;
    // The swap waits for the display's refresh.
    bool vsync() const { return vsync_; }
    // Of the display the window is on; 0 when it is not known.
    int refreshRate() const;
    int glMajorVersion() const { return glVersion_ / 10; }
    int glMinorVersion() const { return glVersion_ % 10; }

    void Swap();

private:
    SdlWindow(SDL_Window* window, SDL_GLContext context);

    SDL_Window* window_;
    SDL_GLContext context_;
    bool vsync_ = false;
    int glVersion_ = 0;
};

}  // namespace kivo
