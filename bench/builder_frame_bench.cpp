// Frames of the real builder scene on the largest shipped board (29 × 29 pegs), empty or with a
// bead on every peg, at 1280 × 800, with the draw calls and triangles of a frame: drawn through the offscreen GL renderer (on this machine Mesa's
// software rasteriser), and the game logic alone on the null back-end.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/screen.h"
#include "engine/io/paths.h"
#include "engine/render/gl/offscreen_render_backend.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "game/builder/pearl_interaction.h"
#include "game/frame/public_static_vars.h"
#include "game/light/light_control.h"
#include "scenes/builder.h"

namespace kivo {
namespace {

// Opens the board and, with beads, puts a bead on every peg, the palette's colours in turn.
void OpenFullBoard(World& world, bool beads) {
    SetStreamingAssetsPath(std::string(KIVO_CONTENT_DIR) + "/StreamingAssets");
    (void)world.Service<AssetLoader>().catalog().LoadFile(std::string(KIVO_CONTENT_DIR) + "/catalog.json");
    world.scenes().Register(kBuilderScene, BuildBuilderScene);
    PublicStaticVars::pegBoardName = "stor_firkant.svg";
    PublicStaticVars::patternFile = "";
    world.scenes().LoadScene(kBuilderScene);
    while (PearlInteraction::Instance() == nullptr || !PearlInteraction::Instance()->ready()) world.Step();
    PearlInteraction& pearls = *PearlInteraction::Instance();
    std::vector<std::int32_t> colours;
    for (std::size_t i = 0; beads && i < pearls.sortedPegs.size(); ++i) {
        colours.push_back(static_cast<std::int32_t>(i % pearls.pearlColors.size()));
    }
    if (beads) pearls.StartCoroutine(pearls.AutoPopulate(pearls.sortedPegs, colours));
    world.StepFrames(120);  // the beads' drop tweens end
}

// Arg 0: 1 draws through the GL renderer, 0 is the logic alone; arg 1: 1 with the light on, 0 in
// the dark look (the glow post-effect on); arg 2: 1 a bead on every peg, 0 the empty board.
void BM_FullBoardFrame(benchmark::State& state) {
    Log::SetEchoToStandardError(false);
    Screen::SetSize(1280, 800);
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
    OpenFullBoard(world, state.range(2) == 1);
    if (state.range(1) == 0) LightControl::Instance()->ToggleLight(true);
    world.StepFrames(3);
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        world.Step();
        if (drawn) glFinish();  // the software rasteriser works until here
    }
    state.counters["beads"] = static_cast<double>(PearlInteraction::Instance()->curPearl);
    const FrameDrawStats lastFrame = world.Service<RenderSystem>().backend().lastFrameDrawStats();
    state.counters["draw_calls"] = lastFrame.drawCalls;
    state.counters["triangles"] = static_cast<double>(lastFrame.triangles);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    SetStreamingAssetsPath("");
}
BENCHMARK(BM_FullBoardFrame)
    ->ArgNames({"gl", "light", "beads"})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({1, 0, 1})
    ->Args({0, 1, 1})
    ->Args({0, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
