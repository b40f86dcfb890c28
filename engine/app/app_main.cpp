#include "engine/app/app_main.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "engine/app/frame_pacer.h"
#include "engine/app/frame_stats.h"
#include "engine/app/headless_app.h"
#include "engine/app/script_file.h"
#include "engine/app/screen_geometry.h"
#include "engine/app/sdl_input_router.h"
#include "engine/app/sdl_window.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_audio_backend.h"
#include "engine/device/application.h"
#include "engine/device/document_viewer.h"
#include "engine/render/gl/camera_clear.h"
#include "engine/render/render_system.h"
#include "engine/store/preferences.h"

namespace kivo {
namespace {

// A frame that took longer (the window was dragged, the machine slept) counts as this long,
// so the game does not jump.
constexpr double kLongestFrameSeconds = 0.1;
constexpr const char* kHeadlessHint = "see the game without one: kivo --headless --demo DIR";

// One variable that is set and not empty is enough. Naming an SDL driver counts as well, so a
// driver that needs no display server gets past this check.
bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// SDL's video, up for as long as this lives.
struct SdlVideo {
    bool up = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    ~SdlVideo() {
        // Only a successful start is undone, as SDL counts how often each subsystem was started.
        if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

// An unknown orientation gives no value rather than a guess.
std::optional<ScreenOrientation> DisplayOrientation(int sdlOrientation) {
    switch (sdlOrientation) {
        case SDL_ORIENTATION_LANDSCAPE: return ScreenOrientation::LandscapeLeft;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return ScreenOrientation::LandscapeRight;
        case SDL_ORIENTATION_PORTRAIT: return ScreenOrientation::Portrait;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: return ScreenOrientation::PortraitUpsideDown;
        default: return std::nullopt;
    }
}


// The game in a window, in real time: each frame paced to the display, after the window's
// events, then shown. A script steps it frame by frame as it would a headless run.
class WindowRun : public FrameLoop {
public:
    WindowRun(const AppOptions& options, SdlWindow& window, World& world, FrameStats* stats, bool clearOnly)
        : options_(options), window_(window), world_(world), stats_(stats), clearOnly_(clearOnly),
          router_(world.Service<InputSystem>()) {
        // Sets the screen and the router up before the first event; later updates come only from
        // size and orientation events.
        UpdateGeometry();
    }

    World& world() override { return world_; }

    bool StepFrame() override {
        if (!previous_) previous_ = FrameLimiter::Clock::now();
        const double period = FramePeriodSeconds(Application::targetFrameRate(), window_.vsync(), window_.refreshRate());
        std::this_thread::sleep_for(limiter_.DelayBefore(FrameLimiter::Clock::now(),
                                                         std::chrono::duration_cast<FrameLimiter::Clock::duration>(
                                                             std::chrono::duration<double>(period))));
        if (!PollEvents()) {
            closed_ = true;
            return false;
        }
        if (Application::isQuitRequested()) return false;
        const auto now = FrameLimiter::Clock::now();
        const double delta = std::min(std::chrono::duration<double>(now - *previous_).count(), kLongestFrameSeconds);
        previous_ = now;
        if (stats_ != nullptr) stats_->BeginFrame();
        world_.Step(delta);
        if (stats_ != nullptr) stats_->EndFrame();
        if (clearOnly_) ClearToMainCamera(window_.drawableWidth(), window_.drawableHeight());
        window_.Swap();
        world_.Service<RenderSystem>().ScreenPresented();
        return true;
    }

    std::string StopReason() const override { return closed_ ? "the window was closed" : "the game has quit"; }

    // Until the window is closed, the game quits, or --seconds have passed.
    void Run() {
        while (!(options_.seconds && world_.time() >= *options_.seconds) && StepFrame()) {
        }
    }

private:
    // False once the window was closed.
    bool PollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) return false;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateGeometry();
            if (event.type == SDL_DISPLAYEVENT && event.display.event == SDL_DISPLAYEVENT_ORIENTATION) {
                // Remembered because a later resize applies the geometry again and needs the last
                // known orientation.
                displayOrientation_ = DisplayOrientation(event.display.data1);
                UpdateGeometry();
            }
            // Events that change the geometry are handled first, so the router already works with
            // the new sizes.
            router_.Route(event);
        }
        return true;
    }

    void UpdateGeometry() {
        ApplyScreenGeometry(window_.drawableWidth(), window_.drawableHeight(), options_.notch, displayOrientation_);
        // The router gets both the window size and the drawable size, since on a high-density
        // display a window unit can cover several pixels.
        router_.SetGeometry(Vec2(window_.width(), window_.height()),
                            Vec2(window_.drawableWidth(), window_.drawableHeight()));
    }

    const AppOptions& options_;
    SdlWindow& window_;
    World& world_;
    FrameStats* stats_;
    bool clearOnly_;
    SdlInputRouter router_;
    std::optional<ScreenOrientation> displayOrientation_;
    FrameLimiter limiter_;
    std::optional<FrameLimiter::Clock::time_point> previous_;
    bool closed_ = false;
};

// The world lives in here, so that what its objects store on their way out is saved after;
// the window outlives it, as the renderer releases its GL objects while the context lives.
// The window opens before the game starts, so that a script's driver sees the start-up's log.
// False when the game never ran.
bool RunWorld(const AppOptions& options, const GameEntry& game, const std::optional<LoadedScript>& script,
              std::unique_ptr<SdlWindow>& window, std::ostream& err, int& status) {
    World world;
    // Before the game starts threads of its own (see OpenDevice).
    world.Service<AudioSystem>().SetBackend(OpenAlAudioBackend::OpenDevice());
    std::string error;
    std::unique_ptr<FrameStats> stats;
    if (!options.frameStats.empty() && (stats = FrameStats::Open(world, options.frameStats, error)) == nullptr) {
        err << "kivo: " << error << "\n";
        return false;
    }
    window = SdlWindow::Open(
        WindowRequest{"Kivo", options.width, options.height, options.fullscreen}, error);
    if (window == nullptr) {
        err << "kivo: cannot open a window (" << error << "); " << kHeadlessHint << "\n";
        return false;
    }
    std::unique_ptr<RenderBackend> renderer;
    if (game.makeWindowRenderer) {
        renderer = game.makeWindowRenderer(GlContextInfo{window->drawableWidth(), window->drawableHeight(),
                                                         window->glMajorVersion(), window->glMinorVersion(), false});
    }
    const bool clearOnly = renderer == nullptr;
    if (!clearOnly) world.Service<RenderSystem>().SetBackend(std::move(renderer));

    WindowRun run(options, *window, world, stats.get(), clearOnly);
    std::optional<AutomationDriver> driver;
    if (script) driver.emplace(run, script->outputFolder);
    if (!StartGame(world, options, game, error)) {
        err << "kivo: " << error << "\n";
        return false;
    }
    if (driver) {
        if (!PlayScript(*driver, *script, err)) status = 1;
    } else {
        run.Run();
    }
    if (stats != nullptr && !stats->Close(error)) {
        err << "kivo: " << error << "\n";
        status = 1;
    }
    return true;
}

int RunWindow(const AppOptions& options, const GameEntry& game, std::ostream& err) {
    if (!HasDisplay()) {
        err << "kivo: no display to open a window on (neither X11 nor Wayland); " << kHeadlessHint << "\n";
        return 1;
    }
    // Each finger and the mouse report themselves once; Android's back button reaches us.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    std::optional<LoadedScript> script;
    if (std::string error; !LoadScript(options, game, script, error)) {
        err << "kivo: " << error << "\n";
        return 1;
    }
    SdlVideo video;
    if (!video.up) {
        err << "kivo: cannot open a window (" << SDL_GetError() << "); " << kHeadlessHint << "\n";
        return 1;
    }
    FolderLock dataLock;
    if (std::string error; !TakeDataFolder(options, dataLock, error)) {
        err << "kivo: " << error << "\n";
        // Before any window of the game's own: the player sees why nothing opens.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Kivo", error.c_str(), nullptr);
        return 1;
    }
    ApplyScreenGeometry(options.width, options.height, options.notch);
    // Only a player at a desktop wants a printed sheet opened for them.
    DocumentViewer::SetEnabled(true);
    std::unique_ptr<SdlWindow> window;
    int status = 0;
    if (!RunWorld(options, game, script, window, err, status)) return 1;
    // As a device does when the app goes away; a failure is in the log.
    if (!Preferences::Instance().Save().Ok()) status = 1;
    return status;
}

}  // namespace

int RunApp(const AppOptions& options, const GameEntry& game, std::ostream& err) {
    return options.headless ? RunHeadless(options, game, err) : RunWindow(options, game, err);
}

}  // namespace kivo
