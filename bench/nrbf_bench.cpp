// Writing and reading a 2,000-bead piece with a fluorescent map, ours against the
// standard formatter (Mono's, through the test peer) on the same content.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "game/finishing/simple_data_stream.h"
#include "tests/game/finishing/piece_samples.h"

namespace kivo {
namespace {

// The content the peer's bench mode builds.
SimpleData BenchPiece() {
    SimpleData data = PieceWithBeads(2000);
    // Beads 0, 10, 20 and so on take the first material: 200 of the 2,000, against 1,800 of the
    // second. Changing the split here alone would make the comparison with the peer uneven.
    GroupByMaterial(data, [](int i) { return i % 10 == 0 ? "PearlGlow (Instance)" : "PearlDark (Instance)"; });
    return data;
}

void BM_WritePiece(benchmark::State& state) {
    const SimpleData data = BenchPiece();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Result<std::vector<std::uint8_t>> written = WriteSimpleDataStream(data);
        bytes = written.value.size();
        benchmark::DoNotOptimize(written.value.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WritePiece)->Unit(benchmark::kMicrosecond);

void BM_ReadPiece(benchmark::State& state) {
    // Written once before the loop, so only the reading is timed.
    const std::vector<std::uint8_t> bytes = WriteSimpleDataStream(BenchPiece()).value;
    for (auto _ : state) {
        const Result<SimpleData> read = ReadSimpleDataStream(bytes);
        benchmark::DoNotOptimize(read.value.pos.data());
    }
}
BENCHMARK(BM_ReadPiece)->Unit(benchmark::kMicrosecond);

#ifdef KIVO_PIECE_PEER
// The peer's own timings (mean of 200 runs each, after a warm-up) as manual times.
std::map<std::string, double> MonoTimings() {
    // Built on the first call and kept, so the peer process runs once and both of its benchmarks
    // share that run's figures.
    static const std::map<std::string, double> timings = [] {
        std::map<std::string, double> result;
        const std::string command = std::string("'") + KIVO_MONO + "' '" + KIVO_PIECE_PEER + "' bench 200";
        // The pointer closes the pipe on leaving the lambda. If popen fails it is null, the loop
        // below reads nothing and the map stays empty.
        const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        // Room for the 31 characters that fscanf may store and the terminating zero.
        char name[32];
        double value = 0;
        while (pipe && std::fscanf(pipe.get(), "%31s %lf", name, &value) == 2) result[name] = value;
        return result;
    }();
    return timings;
}

void MonoBenchmark(benchmark::State& state, const char* key) {
    const auto timings = MonoTimings();
    // An empty or partial map ends here as a skipped benchmark, before at() could throw for the
    // missing key.
    if (!timings.contains(key)) {
        state.SkipWithError("the Mono peer did not run");
        return;
    }
    // The peer reports nanoseconds and the library takes seconds: 2,500,000 becomes 0.0025.
    for (auto _ : state) state.SetIterationTime(timings.at(key) * 1e-9);
    state.counters["bytes"] = timings.contains("bytes") ? timings.at("bytes") : 0;
}

void BM_MonoWritePiece(benchmark::State& state) { MonoBenchmark(state, "write_ns"); }
void BM_MonoReadPiece(benchmark::State& state) { MonoBenchmark(state, "read_ns"); }
// One iteration is enough, as the loop only hands over a finished mean; more would repeat the same
// number.
BENCHMARK(BM_MonoWritePiece)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonoReadPiece)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
