/*
 * Puts together the GameEntry through which the game is run: first scene, demo script, set-up step
 * and the two renderer factories. The set-up turns the options into a launch mode, loads the
 * content catalog, settles the creator settings and then registers the scenes with that mode.
 * Missing or broken content is logged and does not stop the set-up.
 */
#include "kivo/kivo_game.h"

#include <charconv>
#include <filesystem>

#include "engine/app/automation_hooks.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"
#include "engine/io/paths.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/offscreen_render_backend.h"
#include "game/creator/creator_settings.h"
#include "game/scene_flow/loading_screen.h"
#include "kivo/demo_script.h"
#include "scenes/scene_registry.h"
#include "scenes/startup.h"

namespace kivo {
namespace {

// The demo plays with most of the game unlocked, the fluorescent colours and the light switch
// among it; it has a data folder of its own, so no player's progress is touched.
KivoZazivuzeLaunchMode LaunchMode(const AppOptions& options) {
    // A launch mode named in the options wins over the one the demo would choose.
    if (options.launchMode.empty()) {
        return options.demo.empty() ? KivoZazivuzeLaunchMode::Normal
                                    : KivoZazivuzeLaunchMode::CheatProgessWithMostStuffUnlocked;
    }
    // An unknown name plays as Normal here; CheckGameOptions is what reports it as an error.
    return LaunchModeFromName(options.launchMode).value_or(KivoZazivuzeLaunchMode::Normal);
}

// The streaming path is set before the catalog is looked for, so it holds even when there is no
// catalog. A missing catalog is a warning, one that fails to load an error, and both return
// normally.
void LoadContentCatalog(World& world, const std::string& contentDir) {
    // The content build puts the streaming assets (the SVG peg layouts) beside its catalog.
    SetStreamingAssetsPath(contentDir + "/StreamingAssets");
    const std::string catalog = contentDir + "/catalog.json";
    if (!std::filesystem::exists(catalog)) {
        Log::Warning("No content catalog at " + catalog + "; the game runs without its sounds.");
        return;
    }
    Status loaded = world.Service<AssetLoader>().catalog().LoadFile(catalog);
    if (!loaded.Ok()) Log::Error("Failed to load file. Reason: " + loaded.error);
}

// A page can neither mail a pattern nor keep its files for the designer.
#ifdef __EMSCRIPTEN__
constexpr bool kCreatorModeAvailable = false;
#else
constexpr bool kCreatorModeAvailable = true;
#endif

// Scripts wait for a scene until the loading screen has gone from over it.
bool LoadingScreenGone(std::string_view) { return !LoadingScreen::IsUp(); }

// Writes the shortest text that reads back as the same number, whatever the locale: 45.0 becomes
// "45" and 0.5 stays "0.5".
std::string Decimal(double value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "?";
}

// Names just one thing that drives the run: a script comes before the demo, and the demo before a
// time limit. A run in a window mentions seconds only when they were given, while a headless one
// falls back to the default length.
std::string StartLine(const AppOptions& options, KivoZazivuzeLaunchMode mode) {
    std::string line = "Kivo started";
    line += options.headless ? " headless" : " in a window";
    line += " in launch mode ";
    line += LaunchModeName(mode);
    if (!options.script.empty()) {
        line += " with the script " + options.script;
    } else if (!options.demo.empty()) {
        line += " with the demo";
    } else if (options.headless || options.seconds) {
        line += " for " + Decimal(options.seconds.value_or(kDefaultHeadlessSeconds)) + " s";
    }
    return line + ".";
}

}  // namespace

// An empty launch mode means none was asked for and passes.
Status CheckGameOptions(const AppOptions& options) {
    if (options.launchMode.empty() || LaunchModeFromName(options.launchMode)) return Status::Success();
    return Status::Failure("unknown launch mode \"" + options.launchMode + "\"");
}

GameEntry KivoGame() {
    GameEntry game;
    game.firstScene = std::string(kStartupScene);
    game.demoScript = DemoScript();
    game.setUp = [](World& world, const AppOptions& options) {
        const KivoZazivuzeLaunchMode mode = LaunchMode(options);
        LoadContentCatalog(world, options.contentDir);
        // A reference into the service, so the changes below reach everything that reads the
        // settings from it.
        CreatorSettings& creator = world.Service<CreatorSettingsService>().settings;
        creator = LoadCreatorSettings(PersistentDataPath());
        // The option can switch the creator mode on but cannot switch off a mode that the stored
        // settings turn on.
        creator.creatorMode = creator.creatorMode || options.creator;
        if (creator.creatorMode && !kCreatorModeAvailable) {
            Log::Warning("The creator mode is not available in the browser; the game plays without it.");
            // Cleared before the log line and the scene registration below, so both come after the
            // final value is set.
            creator.creatorMode = false;
        }
        if (creator.creatorMode) Log::Info("The creator mode is on: the builder offers the pattern export.");
        HoldMailPassword(creator);
        // The mode is handed over with the registration, so it has to be worked out before this
        // point.
        RegisterGameScenes(world.scenes(), GameSceneSettings{mode});
        SetSceneReadyPredicate(LoadingScreenGone);
        Log::Info(StartLine(options, mode));
        return std::string();
    };
    game.makeWindowRenderer = [](const GlContextInfo&) -> std::unique_ptr<RenderBackend> {
        std::string error;
        std::unique_ptr<GlRenderBackend> renderer = GlRenderBackend::Create(GlPresentation::Window, error);
        // The reason is logged and the null renderer is still returned, which leaves the caller to
        // deal with it.
        if (renderer == nullptr) Log::Error("The window's OpenGL cannot run the renderer: " + error + ".");
        return renderer;
    };
    game.makeHeadlessRenderer = [] { return MakeOffscreenRenderBackend(); };
    return game;
}

}  // namespace kivo
