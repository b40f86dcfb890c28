/*
 * Times whole World steps, in a crowded scene and a nearly empty one, and the destruction of many
 * siblings. The two frame benchmarks build their scene and step three frames before reading the
 * process-wide allocation counter, so set-up stays out of allocs_per_frame. The destruction
 * benchmark rebuilds its children with the clock paused and reports time alone.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_counter.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

namespace kivo {
namespace {

struct Spinner : Behaviour {
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};

Routine WaitLong() {
    // Far longer than the benchmark steps through, so these routines stay waiting and the load
    // does not shrink.
    co_await Seconds(1e9);
}

Routine TickForever() {
    while (true) co_await NextFrame();
}

// One frame of a busy scene: 10,000 updating behaviours, 2,000 running tweens,
// 2,000 routines waiting on seconds and 2,000 resuming every frame.
void BM_FrameWithManyBehaviours(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) world.CreateGameObject("b")->AddComponent<Spinner>();
    for (int i = 0; i < 2000; ++i) {
        Transform& moved = world.CreateGameObject("t")->transform();
        // Each move lasts one second; without endless loops the tweens would end and later frames
        // would cost less.
        world.Service<TweenManager>().Move(moved, Vec3(1, 2, 3), 1.0f).SetLoops(-1, LoopType::PingPong);
    }
    auto* host = world.CreateGameObject("host")->AddComponent<Spinner>();
    for (int i = 0; i < 2000; ++i) host->StartCoroutine(WaitLong());
    for (int i = 0; i < 2000; ++i) host->StartCoroutine(TickForever());
    world.StepFrames(3);

    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) world.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithManyBehaviours)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
    World world;
    world.CreateGameObject("camera");
    world.StepFrames(3);
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) world.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleFrame);

// Destroying every child of a parent one at a time, in the order they came (a board's pegs
// once merged): time linear in their number.
void BM_DestroyChildrenOneByOne(benchmark::State& state) {
    World world;
    Transform& parent = world.CreateGameObject("board")->transform();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GameObject*> children;
        for (std::int64_t i = 0; i < state.range(0); ++i) children.push_back(world.CreateGameObject("peg", &parent));
        state.ResumeTiming();
        for (GameObject* child : children) world.Destroy(child);
        // Destroyed objects go at the end of the frame, so the step must be timed too.
        world.Step();
    }
}
// Linear cost makes the second about ten times the first; quadratic cost would make it a hundred
// times.
BENCHMARK(BM_DestroyChildrenOneByOne)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
