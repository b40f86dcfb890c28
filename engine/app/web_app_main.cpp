// RunApp in the browser: the page's canvas in place of a window, a frame on each of the
// browser's animation frames; headless runs as on the desktop, drawing through WebGL 2.
#include "engine/app/app_main.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/app/automation_hooks.h"
#include "engine/app/frame_stats.h"
#include "engine/app/headless_app.h"
#include "engine/app/screen_geometry.h"
#include "engine/app/web_canvas.h"
#include "engine/app/web_input_router.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_audio_backend.h"
#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/render/gl/camera_clear.h"
#include "engine/render/render_system.h"
#include "engine/store/preferences.h"

namespace kivo {
namespace {

// A frame that took longer (the tab was in the background) counts as this long, so the game
// does not jump.
constexpr double kLongestFrameSeconds = 0.1;

// The page learns how a run ended, and that the game is up (page.js).
EM_JS(void, TellPageExited, (int status), { if (Module.onGameExit) Module.onGameExit(status); });
EM_JS(void, TellPageStarted, (), { if (Module.onGameStarted) Module.onGameStarted(); });
// After each frame: the game time and the loaded scenes that are ready, comma-separated.
EM_JS(void, TellPageFrame, (double time, const char* readyScenes), {
    if (Module.onGameFrame) Module.onGameFrame(time, UTF8ToString(readyScenes));
});

// Web Audio starts suspended until the player touches the page; the first touch, click or key
// resumes every context OpenAL made.
EM_JS(void, ResumeSoundOnFirstTouch, (), {
    const resume = () => {
        for (const id in AL.contexts) {
            const context = AL.contexts[id];
            if (context && context.audioCtx && context.audioCtx.state !== 'running') context.audioCtx.resume();
        }
    };
    for (const type of ['touchend', 'mouseup', 'keydown']) window.addEventListener(type, resume, {capture: true});
});

std::optional<ScreenOrientation> Orientation(int index) {
    switch (index) {
        case EMSCRIPTEN_ORIENTATION_LANDSCAPE_PRIMARY: return ScreenOrientation::LandscapeLeft;
        case EMSCRIPTEN_ORIENTATION_LANDSCAPE_SECONDARY: return ScreenOrientation::LandscapeRight;
        case EMSCRIPTEN_ORIENTATION_PORTRAIT_PRIMARY: return ScreenOrientation::Portrait;
        case EMSCRIPTEN_ORIENTATION_PORTRAIT_SECONDARY: return ScreenOrientation::PortraitUpsideDown;
        default: return std::nullopt;
    }
}

std::optional<ScreenOrientation> CurrentOrientation() {
    EmscriptenOrientationChangeEvent status;
    if (emscripten_get_orientation_status(&status) != EMSCRIPTEN_RESULT_SUCCESS) return std::nullopt;
    return Orientation(status.orientationIndex);
}


// The game in the page, alive from the start until the page goes: the browser calls it back.
class PageRun {
public:
    PageRun(const AppOptions& options, std::unique_ptr<WebCanvas> canvas)
        : options_(options), canvas_(std::move(canvas)) {}

    World& world() { return world_; }
    WebCanvas& canvas() { return *canvas_; }

    bool Start(const GameEntry& game, std::string& error) {
        world_.Service<AudioSystem>().SetBackend(OpenAlAudioBackend::OpenDevice());
        ResumeSoundOnFirstTouch();
        if (!options_.frameStats.empty() && (stats_ = FrameStats::Open(world_, options_.frameStats, error)) == nullptr) {
            return false;
        }
        if (!StartGame(world_, options_, game, error)) return false;
        std::unique_ptr<RenderBackend> renderer;
        if (game.makeWindowRenderer) {
            renderer = game.makeWindowRenderer(
                GlContextInfo{canvas_->drawableWidth(), canvas_->drawableHeight(), 3, 0, true});
        }
        clearOnly_ = renderer == nullptr;
        if (!clearOnly_) world_.Service<RenderSystem>().SetBackend(std::move(renderer));
        router_.emplace(world_.Service<InputSystem>());
        UpdateGeometry();
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
        emscripten_set_orientationchange_callback(this, EM_FALSE, OnOrientation);
        emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
        emscripten_set_beforeunload_callback(this, OnUnload);
        emscripten_request_animation_frame_loop(OnFrame, this);
        return true;
    }

private:
    static EM_BOOL OnFrame(double milliseconds, void* user) { return static_cast<PageRun*>(user)->Frame(milliseconds); }

    static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
        static_cast<PageRun*>(user)->UpdateGeometry();
        return EM_FALSE;
    }

    static EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* user) {
        static_cast<PageRun*>(user)->UpdateGeometry();
        return EM_FALSE;
    }

    // As a device does when the app goes to the background; a failure is in the log.
    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
        if (event->hidden) static_cast<void>(Preferences::Instance().Save());
        return EM_FALSE;
    }

    static const char* OnUnload(int, const void*, void*) {
        static_cast<void>(Preferences::Instance().Save());
        return nullptr;
    }

    bool Frame(double milliseconds) {
        if (Application::isQuitRequested() || (options_.seconds && world_.time() >= *options_.seconds)) {
            Stop();
            return false;
        }
        const double delta = previous_ ? std::clamp((milliseconds - *previous_) / 1000.0, 0.0, kLongestFrameSeconds) : 0.0;
        previous_ = milliseconds;
        if (stats_ != nullptr) stats_->BeginFrame();
        world_.Step(delta);
        if (stats_ != nullptr) stats_->EndFrame();
        if (clearOnly_) ClearToMainCamera(canvas_->drawableWidth(), canvas_->drawableHeight());
        // The browser shows the canvas once this returns.
        world_.Service<RenderSystem>().ScreenPresented();
        if (!started_) {
            started_ = true;
            TellPageStarted();
        }
        TellPageFrame(world_.time(), ReadyScenes().c_str());
        return true;
    }

    std::string ReadyScenes() {
        std::string ready;
        for (const std::string& scene : world_.scenes().loadedSceneNames()) {
            if (!world_.Service<AutomationHooks>().IsSceneReady(scene)) continue;
            ready += (ready.empty() ? "" : ",") + scene;
        }
        return ready;
    }

    void UpdateGeometry() {
        canvas_->Fit();
        ApplyScreenGeometry(canvas_->drawableWidth(), canvas_->drawableHeight(), options_.notch, CurrentOrientation());
        router_->SetGeometry(Vec2(canvas_->cssWidth(), canvas_->cssHeight()),
                             Vec2(canvas_->drawableWidth(), canvas_->drawableHeight()));
    }

    void Stop() {
        int status = 0;
        std::string error;
        if (stats_ != nullptr && !stats_->Close(error)) {
            Log::Error(error);
            status = 1;
        }
        if (!Preferences::Instance().Save().Ok()) status = 1;
        TellPageExited(status);
    }

    AppOptions options_;
    std::unique_ptr<WebCanvas> canvas_;
    World world_;
    std::unique_ptr<FrameStats> stats_;
    std::optional<WebInputRouter> router_;
    std::optional<double> previous_;
    bool clearOnly_ = false;
    bool started_ = false;
};

int RunPage(const AppOptions& options, const GameEntry& game, std::ostream& err) {
    std::string error;
    std::unique_ptr<WebCanvas> canvas = WebCanvas::Open(error);
    if (canvas == nullptr) {
        err << "kivo: " << error << "\n";
        return 1;
    }
    ApplyScreenGeometry(canvas->drawableWidth(), canvas->drawableHeight(), options.notch, CurrentOrientation());
    // Lives as long as the page: the browser calls its frames after main has returned.
    static std::unique_ptr<PageRun> run;
    run = std::make_unique<PageRun>(options, std::move(canvas));
    if (!run->Start(game, error)) {
        err << "kivo: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunApp(const AppOptions& options, const GameEntry& game, std::ostream& err) {
    if (!options.headless) {
        const int status = RunPage(options, game, err);
        if (status != 0) TellPageExited(status);
        return status;
    }
    const int status = RunHeadless(options, game, err);
    TellPageExited(status);
    return status;
}

}  // namespace kivo
