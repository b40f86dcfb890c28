/*
 * Measures the time and heap allocations of a world step with many animators sharing one
 * controller. Setup builds the clips, the two-state controller and the scene, then steps a few
 * frames before the allocation baseline is read. The timed loop then fires one trigger per step,
 * moving on to the next animator each time.
 */
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"

namespace kivo {
namespace {

// Scenery that animates on its own: looping clips of position and rotation, a trigger now and then.
void BM_FrameWithAnimators(benchmark::State& state) {
    auto bob = std::make_shared<AnimationClip>("bob", true);
    bob->SetCurve("", TransformProperty::LocalPosition, 1, AnimationCurve({{0, 0}, {0.5f, 0.1f}, {1, 0}}));
    bob->SetCurve("Wheel", TransformProperty::LocalEulerAngles, 2, AnimationCurve::Linear(0, 0, 1, 360));
    auto stop = std::make_shared<AnimationClip>("stop");
    stop->SetCurve("", TransformProperty::LocalScale, 0, AnimationCurve::EaseInOut(0, 1, 0.5f, 1.2f));
    auto controller = std::make_shared<AnimatorController>();
    controller->layers.push_back(
        {"Base", {{"Bob", bob}, {"Stop", stop}}, {{"Bob", "Stop", "stop"}, {"Stop", "Bob", "", true, 1.0f}}, "Bob"});

    World world;
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* car = world.CreateGameObject("car");
        // The child's name has to match the "Wheel" path given to the clip's rotation curve.
        world.CreateGameObject("Wheel", &car->transform());
        animators.push_back(car->AddComponent<Animator>());
        animators.back()->SetController(controller);
    }
    for (Animator* animator : animators) animator->SetTrigger("stop");  // each keeps room for a trigger
    world.StepFrames(3);

    std::size_t frame = 0;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        // Round robin: with 100 animators, each one gets the trigger every 100th frame. The modulo
        // needs a range of at least 1.
        animators[frame++ % animators.size()]->SetTrigger("stop");
        world.Step();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithAnimators)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
