// Frames of the real main menu at 1280 × 800, in the menu view after its entry and in the gallery
// view with a page of ten 1,000-bead pieces around the planet: drawn through the offscreen GL
// renderer (on this machine Mesa's software rasteriser), and the game logic alone on the null
// back-end.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/bench_pieces.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/screen.h"
#include "engine/io/paths.h"
#include "engine/render/gl/offscreen_render_backend.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "game/menu/main_menu_controller.h"
#include "game/scene_flow/loading_screen.h"
#include "game/scene_flow/scene_loader.h"
#include "scenes/kept_objects.h"
#include "scenes/main_menu.h"
#include "tests/engine/io/temporary_folder.h"
#include "tests/game/finishing/piece_samples.h"

namespace kivo {
namespace {

constexpr int kPieces = 10;
constexpr int kBeads = 1000;

// Through the loading screen as the game opens it, then the entry's zoom; with gallery, the
// gallery view opened and its switch over.
void OpenMenu(World& world, bool gallery) {
    SetStreamingAssetsPath(std::string(KIVO_CONTENT_DIR) + "/StreamingAssets");
    (void)world.Service<AssetLoader>().catalog().LoadFile(std::string(KIVO_CONTENT_DIR) + "/catalog.json");
    world.scenes().Register(kMainMenuScene, BuildMainMenuScene);
    EnsureKeptObjects(world.scenes().keptScene());
    bool loaded = false;
    LoadingScreen::LoadingComplete.Add(&loaded, [&loaded] { loaded = true; });
    SceneLoader::Instance()->LoadLevel(kMainMenuScene);
    while (!loaded) world.Step();
    LoadingScreen::LoadingComplete.Remove(&loaded);
    world.StepSeconds(MainMenuController::kSwitchSeconds + 1.5);
    if (gallery) {
        FindObjectOfType<MainMenuController>()->EnableGallery(true);
        world.StepSeconds(MainMenuController::kSwitchSeconds + 1.0);
    }
}

// Arg 0: 1 draws through the GL renderer, 0 is the logic alone; arg 1: 1 the gallery view, 0 the
// menu view.
void BM_MainMenuFrame(benchmark::State& state) {
    Log::SetEchoToStandardError(false);
    Screen::SetSize(1280, 800);
    TemporaryFolder data;
    SetPersistentDataPath(data.path());
    if (!bench::WriteBenchPieces(data.path(), PieceWithBeads(kBeads), kPieces)) {
        state.SkipWithError("could not write the piece files");
        return;
    }
    World world;
    const bool drawn = state.range(0) == 1;
    std::unique_ptr<RenderBackend> backend;
    if (drawn) {
        std::string error;
        backend = MakeOffscreenGlRenderBackend(GlApi::DesktopCore, error);
        if (backend == nullptr) {
            state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
            return;
        }
    } else {
        backend = std::make_unique<NullRenderBackend>();
    }
    world.Service<RenderSystem>().SetBackend(std::move(backend));
    OpenMenu(world, state.range(1) == 1);
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        world.Step();
        if (drawn) glFinish();  // the software rasteriser works until here
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const FrameDrawStats lastFrame = world.Service<RenderSystem>().backend().lastFrameDrawStats();
    state.counters["draw_calls"] = lastFrame.drawCalls;
    state.counters["triangles"] = static_cast<double>(lastFrame.triangles);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    SetStreamingAssetsPath("");
    SetPersistentDataPath("");
}
BENCHMARK(BM_MainMenuFrame)
    ->ArgNames({"gl", "gallery"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
