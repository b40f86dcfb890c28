/*
 * Steps the game world without a window until the time is up or the game asks to quit, then saves
 * the store. The data folder is set before the world is made, and the scenes are registered before
 * the start-up scene is loaded.
 */
#include "kivo/headless_run.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/application.h"
#include "engine/io/paths.h"
#include "engine/store/preferences.h"
#include "scenes/scene_registry.h"
#include "scenes/startup.h"

namespace kivo {
namespace {

// A missing or unreadable catalog is only logged, and the run goes on.
void LoadContentCatalog(World& world, const std::string& contentDir) {
    const std::string catalog = contentDir + "/catalog.json";
    if (!std::filesystem::exists(catalog)) {
        Log::Warning("No content catalog at " + catalog + "; the game runs without its sounds.");
        return;
    }
    IoStatus loaded = world.Service<AssetLoader>().catalog().LoadFile(catalog);
    if (!loaded.Ok()) Log::Error("Failed to load file. Reason: " + loaded.error);
}

// Gives up to six significant digits without trailing zeros, so 5.0 becomes "5".
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// The loop's limit is half a step short of the requested time, so rounding in the summed steps
// cannot add a frame: at 0.02 s a step, 1 s takes 50 steps even if their sum falls just below 1.
int RunHeadless(const LaunchOptions& options) {
    if (!options.dataDir.empty()) SetPersistentDataPath(options.dataDir);
    World world;
    LoadContentCatalog(world, options.contentDir);
    RegisterGameScenes(world.scenes(), GameSceneSettings{options.launchMode});
    Log::Info("Kivo started headless in launch mode " + std::string(LaunchModeName(options.launchMode)) + " for " +
              Decimal(options.seconds) + " s.");
    world.scenes().LoadScene(kStartupScene);
    while (world.time() < options.seconds - world.fixedStep() / 2 && !Application::isQuitRequested()) world.Step();
    // The store is written out on an orderly end, as a device does when the app goes away.
    const bool saved = Preferences::Instance().Save().Ok();
    Log::Info("Kivo stopped after " + std::to_string(world.frameCount()) + " frames.");
    // The result reflects the save alone: 0 when the store was written, 1 when it was not.
    return saved ? 0 : 1;
}

}  // namespace kivo
