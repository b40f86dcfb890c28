// Board loading in the real builder scene: from opening the scene to the board being built,
// that is the SVG read and parsed, one peg and one collider per peg, the pegs merged into one
// mesh, the palette and the bead pool made, and the back plate placed.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "game/builder/pearl_interaction.h"
#include "game/frame/public_static_vars.h"
#include "scenes/builder.h"

namespace kivo {
namespace {

// A square board of side × side pegs, ten SVG units apart, every coordinate positive.
std::string SquareBoardSvg(int side) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            svg += "<circle cx=\"" + std::to_string(200 + column * 10) + "\" cy=\"" + std::to_string(200 + row * 10) +
                   "\" r=\"3\"/>\n";
        }
    }
    return svg + "</svg>\n";
}

// The shipped content, and generated 50 × 50 and 100 × 100 boards beside its boards with the largest
// shipped board's plate.
class BoardContent {
public:
    BoardContent() {
        const std::string shipped = std::string(KIVO_CONTENT_DIR) + "/StreamingAssets";
        folder_ = std::filesystem::temp_directory_path() / "kivo-builder-load-bench";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "SVG");
        std::filesystem::copy(shipped + "/SVG", (folder_ / "SVG").string(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        (void)WriteAllText((folder_ / "SVG" / "tenthousand.svg").string(), SquareBoardSvg(100));
        (void)WriteAllText((folder_ / "SVG" / "twothousandfivehundred.svg").string(), SquareBoardSvg(50));
        SetStreamingAssetsPath(folder_.string());
    }
    ~BoardContent() {
        SetStreamingAssetsPath("");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

enum class Timed { Load, Unload };

// Opens the board and leaves it for an empty scene, timing one of the two.
void OpenBoard(benchmark::State& state, const char* svg, const char* plate, Timed timed = Timed::Load) {
    Log::SetEchoToStandardError(false);
    BoardContent content;
    World world;
    AssetLoader& loader = world.Service<AssetLoader>();
    (void)loader.catalog().LoadFile(std::string(KIVO_CONTENT_DIR) + "/catalog.json");
    const std::string board = std::filesystem::path(svg).stem().string();
    loader.catalog().Register({"Pegboards/" + board, std::string("pegboards/") + plate + ".json", "backplate"});
    world.scenes().Register(kBuilderScene, BuildBuilderScene);
    world.scenes().Register("Empty", [](Scene&) {});
    std::size_t pegs = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        if (timed == Timed::Unload) state.PauseTiming();
        PublicStaticVars::pegBoardName = svg;
        PublicStaticVars::patternFile = "";
        const std::size_t before = bench::AllocationCount();
        world.scenes().LoadScene(kBuilderScene);
        while (PublicStaticVars::isProcessingPegs) world.Step();
        allocations += bench::AllocationCount() - before;
        pegs = PearlInteraction::Instance()->pegPoints.size();
        if (timed == Timed::Load) state.PauseTiming();
        if (timed == Timed::Unload) state.ResumeTiming();
        world.scenes().LoadScene("Empty");
        world.Step();
        if (timed == Timed::Load) state.ResumeTiming();
    }
    state.counters["pegs"] = static_cast<double>(pegs);
    state.counters["allocs/load"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The largest shipped board: 29 × 29 pegs.
void BM_LoadLargestShippedBoard(benchmark::State& state) { OpenBoard(state, "stor_firkant.svg", "stor_firkant"); }
BENCHMARK(BM_LoadLargestShippedBoard)->Unit(benchmark::kMillisecond);

// Beside the 10,000-peg board, a quarter of it shows whether the time grows linearly.
void BM_Load2500PegBoard(benchmark::State& state) { OpenBoard(state, "twothousandfivehundred.svg", "stor_firkant"); }
BENCHMARK(BM_Load2500PegBoard)->Unit(benchmark::kMillisecond);

void BM_Load10000PegBoard(benchmark::State& state) { OpenBoard(state, "tenthousand.svg", "stor_firkant"); }
BENCHMARK(BM_Load10000PegBoard)->Unit(benchmark::kMillisecond);

// Leaving the board for an empty scene: the whole board destroyed.
void BM_Unload2500PegBoard(benchmark::State& state) {
    OpenBoard(state, "twothousandfivehundred.svg", "stor_firkant", Timed::Unload);
}
BENCHMARK(BM_Unload2500PegBoard)->Unit(benchmark::kMillisecond);

void BM_Unload10000PegBoard(benchmark::State& state) {
    OpenBoard(state, "tenthousand.svg", "stor_firkant", Timed::Unload);
}
BENCHMARK(BM_Unload10000PegBoard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
