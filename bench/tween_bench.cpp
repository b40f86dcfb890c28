/*
 * Measures a world frame under four tween loads: endless single tweens, endless sequences, shakes,
 * and short tweens created anew in every frame. Each benchmark fills the world's TweenManager and
 * hands over to MeasureFrames, which warms up, times the steps and reports allocations per frame.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_counter.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

namespace kivo {
namespace {

// Times one frame after a few to warm the pool, and counts its heap allocations.
void MeasureFrames(benchmark::State& state, World& world) {
    world.StepFrames(3);
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) world.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

// One frame with 2,000 endless tweens: moves, Euler spins, scales and getter-setter floats.
void BM_FrameWith2000Tweens(benchmark::State& state) {
    World world;
    TweenManager& tweens = world.Service<TweenManager>();
    // Sized once and never resized, because the tweens below keep pointers to its elements, which
    // a reallocation would leave dangling.
    std::vector<float> values(500, 0.0f);
    for (int i = 0; i < 500; ++i) {
        Transform& t = world.CreateGameObject("tweened")->transform();
        // Endless loops keep the load constant: none of these tweens completes while frames are
        // timed, so 500 objects with four each hold at 2,000.
        tweens.LocalMove(t, Vec3(1.0f, 2.0f, 0.0f), 1.0f).SetEase(Ease::InOutCubic).SetLoops(-1, LoopType::PingPong);
        // A full turn in 40 seconds is 9 degrees a second at linear ease, and since it ends where
        // it began, the restart shows no jump.
        tweens.LocalRotate(t, Vec3(0.0f, 0.0f, -360.0f), 40.0f).SetRelative().SetEase(Ease::Linear).SetLoops(-1);
        tweens.Scale(t, 1.1f, 2.0f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::PingPong);
        float* value = &values[static_cast<std::size_t>(i)];
        tweens.To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 0.5f)
            .SetEase(Ease::OutElastic)
            .SetLoops(-1, LoopType::PingPong);
    }
    MeasureFrames(state, world);
    state.counters["tweens"] = static_cast<double>(tweens.activeCount());
}
BENCHMARK(BM_FrameWith2000Tweens)->Unit(benchmark::kMicrosecond);

// 200 endless sequences of ten moves each: 2,000 tweens driven through sequences.
void BM_FrameWith200Sequences(benchmark::State& state) {
    World world;
    TweenManager& tweens = world.Service<TweenManager>();
    for (int i = 0; i < 200; ++i) {
        Transform& t = world.CreateGameObject("sequenced")->transform();
        Sequence sequence = tweens.CreateSequence();
        // Ten moves of 0.2 seconds make a pass of 2 seconds. The moves run one after another, so
        // each sequence has one under way at a time.
        for (int k = 0; k < 10; ++k) sequence.Append(tweens.LocalMove(t, Vec3(static_cast<float>(k), 0.0f, 0.0f), 0.2f));
        sequence.SetLoops(-1, LoopType::PingPong);
    }
    MeasureFrames(state, world);
}
BENCHMARK(BM_FrameWith200Sequences)->Unit(benchmark::kMicrosecond);

void BM_FrameWith500Shakes(benchmark::State& state) {
    World world;
    TweenManager& tweens = world.Service<TweenManager>();
    for (int i = 0; i < 500; ++i) {
        Transform& t = world.CreateGameObject("shaken")->transform();
        tweens.ShakeRotation(t, 1.65f, {.strength = Vec3(0.0f, 0.0f, 10.0f), .updateEveryNthFrame = 2}).SetLoops(-1);
    }
    MeasureFrames(state, world);
}
BENCHMARK(BM_FrameWith500Shakes)->Unit(benchmark::kMicrosecond);

void BM_FrameCreating100ShortTweens(benchmark::State& state) {
    World world;
    TweenManager& tweens = world.Service<TweenManager>();
    std::vector<Transform*> objects;
    for (int i = 0; i < 100; ++i) objects.push_back(&world.CreateGameObject("pulsed")->transform());
    // Each frame's tweens complete in the next one; their records come back to the pool.
    world.OnPhase(FramePhase::Render, 0, [&] {
        for (Transform* t : objects) tweens.Scale(*t, 1.2f, 0.01f);
    });
    MeasureFrames(state, world);
}
BENCHMARK(BM_FrameCreating100ShortTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
