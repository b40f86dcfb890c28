/*
 * Times ReadPegLayout on an SVG board of 10,000 circles held in a string, and reports the
 * allocations each read makes and the bytes it gets through per second.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "game/builder/peg_layout.h"

namespace kivo {
namespace {

// A 100 × 100 board written the way drawing programs write peg layouts.
std::string CircleBoard(int side) {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">\n<g id=\"pegs\">\n";
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            // Column 3 of row 2 gives cx 35.5 and cy 25.25: centres lie ten units apart, and the
            // fractions make every coordinate a decimal to parse.
            svg += "  <circle cx=\"" + std::to_string(column * 10 + 5) + ".5\" cy=\"" + std::to_string(row * 10 + 5) +
                   ".25\" r=\"4\" fill=\"#d0d0d0\"/>\n";
        }
    }
    return svg + "</g>\n</svg>\n";
}

void BM_ReadPegLayout10000Circles(benchmark::State& state) {
    const std::string svg = CircleBoard(100);
    // Taken after the text is built, so that building it does not count towards the reads.
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        auto layout = ReadPegLayout("board.svg", svg, 0.1f);
        benchmark::DoNotOptimize(layout);
    }
    state.counters["allocs/read"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * svg.size()));
}
BENCHMARK(BM_ReadPegLayout10000Circles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
