#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace kivo {
namespace {

// A builder-like frame on the null back-end: a background and a main camera, a light, thousands
// of beads and pegs with their own meshes, and particle effects running.
void BM_FrameWithManyRenderers(benchmark::State& state) {
    World world;
    world.CreateGameObject("bgCam")->AddComponent<Camera>()->depth = -1;
    Camera* main = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    main->isMain = true;
    main->clearFlags = CameraClearFlags::Depth;
    main->transform().SetPosition(Vec3(0, 0, -2.35f));
    world.CreateGameObject("light")->AddComponent<Light>();

    const auto bead = MeshBuilders::RoundedTube(1.2f, 0.55f, 1.0f, 0.2f, 12);
    const auto lit = std::make_shared<Material>("bead", ShaderKind::Lit);
    const auto glow = std::make_shared<Material>("glow", ShaderKind::Additive);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* object = world.CreateGameObject("bead");
        object->transform().SetPosition(Vec3(static_cast<float>(i % 29), static_cast<float>(i / 29), 0) * 0.044f);
        object->transform().SetLocalScale(Vec3(0.017f));
        auto* filter = object->AddComponent<MeshFilter>();
        filter->SetSharedMesh(bead);
        filter->mesh()->SetColor(Color32{222, 34, 38, 255});
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(i % 10 == 0 ? glow : lit);
    }
    for (int i = 0; i < 3; ++i) {
        auto* effect = world.CreateGameObject("fx")->AddComponent<ParticleSystem>();
        effect->loop = true;
        effect->rateOverTime = 200.0f;
        effect->maxParticles = 200;
    }
    world.StepFrames(60);

    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) world.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithManyRenderers)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
