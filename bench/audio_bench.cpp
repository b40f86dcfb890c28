#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace kivo {
namespace {

// Moves a looping source's volume every frame, as fades and the swipe sound do.
struct Fader : Behaviour {
    AudioSource* source = nullptr;
    void Update() override { source->SetVolume(source->volume() > 0.5f ? 0.1f : 0.9f); }
};

// One frame of a scene with 300 effect sources: 40 loop with a fade each frame, 20 restart
// every half second, the rest wait.
void BM_FrameWithAudioSources(benchmark::State& state) {
    World world;
    auto clip = std::make_shared<const AudioClip>("effect", 22050, 1, std::vector<float>(11025));
    std::vector<AudioSource*> restarted;
    for (int i = 0; i < 300; ++i) {
        GameObject* object = world.CreateGameObject("sfx");
        auto* source = object->AddComponent<AudioSource>(clip);
        if (i < 40) {
            source->SetLoop(true);
            source->Play();
            object->AddComponent<Fader>()->source = source;
        } else if (i < 60) {
            restarted.push_back(source);
        }
    }
    world.StepFrames(3);

    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        for (AudioSource* source : restarted) {
            if (!source->isPlaying()) source->Play();
        }
        world.Step();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithAudioSources)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
