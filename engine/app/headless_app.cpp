#include "engine/app/headless_app.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/app/automation_driver.h"
#include "engine/app/frame_stats.h"
#include "engine/app/headless_loop.h"
#include "engine/app/screen_geometry.h"
#include "engine/app/script_file.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/render/render_system.h"
#include "engine/store/preferences.h"

namespace kivo {
namespace {

// The world lives in here, so that what its objects store on their way out is saved after.
// False when the game never ran.
bool RunWorld(const AppOptions& options, const GameEntry& game, const std::optional<LoadedScript>& script,
              std::ostream& err, int& status) {
    World world;
    auto& render = world.Service<RenderSystem>();
    if (game.makeHeadlessRenderer) render.SetBackend(game.makeHeadlessRenderer());
    render.SetDrawOnlyWhenCaptured(true);
    std::string error;
    std::unique_ptr<FrameStats> stats;
    if (!options.frameStats.empty() && (stats = FrameStats::Open(world, options.frameStats, error)) == nullptr) {
        err << "kivo: " << error << "\n";
        return false;
    }
    HeadlessLoop loop(world, stats.get());
    HeadlessLoop::StopOnInterrupt();
    // Made before the game starts, so that `until log` sees the start-up's lines.
    std::optional<AutomationDriver> driver;
    if (script) driver.emplace(loop, script->outputFolder);
    if (!StartGame(world, options, game, error)) {
        err << "kivo: " << error << "\n";
        return false;
    }
    if (driver) {
        if (!PlayScript(*driver, *script, err)) status = 1;
    } else {
        loop.Run(options.seconds.value_or(kDefaultHeadlessSeconds));
    }
    Log::Info("Stopped after " + std::to_string(world.frameCount()) + " frames.");
    if (stats != nullptr && !stats->Close(error)) {
        err << "kivo: " << error << "\n";
        status = 1;
    }
    return true;
}

}  // namespace

int RunHeadless(const AppOptions& options, const GameEntry& game, std::ostream& err) {
    std::optional<LoadedScript> script;
    std::string error;
    if (!LoadScript(options, game, script, error)) {
        err << "kivo: " << error << "\n";
        return 1;
    }
    ApplyScreenGeometry(options.width, options.height, options.notch);
    AppOptions run = options;
    if (!run.demo.empty()) run.dataDir = (std::filesystem::path(run.demo) / "data").string();
    FolderLock dataLock;
    if (!TakeDataFolder(run, dataLock, error)) {
        err << "kivo: " << error << "\n";
        return 1;
    }
    int status = 0;
    if (!RunWorld(run, game, script, err, status)) return 1;
    // As a device does when the app goes away; a failure is in the log.
    if (!Preferences::Instance().Save().Ok()) status = 1;
    return status;
}

}  // namespace kivo
