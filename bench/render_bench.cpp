/*
 * Measures rendering work from three sides: stepping frames with many separate renderers, creating
 * and destroying renderers in bulk, and drawing a complete board through OpenGL off screen. The
 * first two leave the world's render back-end as it is, so they time the engine's own bookkeeping.
 * The third installs an offscreen back-end, builds the board in one of three looks and waits for
 * the drawing to finish in each iteration. Scenes are built and warmed up outside the timed loops,
 * except where building is what is timed.
 */
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/core/world.h"
#include "engine/device/quality_settings.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gl/offscreen_render_backend.h"
#include "engine/render/glow_effect.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"

namespace kivo {
namespace {

// A builder-like frame on the null back-end: a background and a main camera, a light, thousands
// of beads and pegs with their own meshes, and particle effects running.
void BM_FrameWithManyRenderers(benchmark::State& state) {
    World world;
    world.CreateGameObject("bgCam")->AddComponent<Camera>()->depth = -1;
    Camera* main = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    main->isMain = true;
    // Clearing depth alone keeps the background camera's colour behind what this camera draws.
    main->clearFlags = CameraClearFlags::Depth;
    main->transform().SetPosition(Vec3(0, 0, -2.35f));
    world.CreateGameObject("light")->AddComponent<Light>();

    const auto bead = MeshBuilders::RoundedTube(1.2f, 0.55f, 1.0f, 0.2f, 12);
    const auto lit = std::make_shared<Material>("bead", ShaderKind::Lit);
    const auto glow = std::make_shared<Material>("glow", ShaderKind::Additive);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* object = world.CreateGameObject("bead");
        // Rows of 29: bead 30 goes to column 1, row 1, at (0.044, 0.044).
        object->transform().SetPosition(Vec3(static_cast<float>(i % 29), static_cast<float>(i / 29), 0) * 0.044f);
        object->transform().SetLocalScale(Vec3(0.017f));
        auto* filter = object->AddComponent<MeshFilter>();
        filter->SetSharedMesh(bead);
        // The colour is set through mesh(), not on the shared bead, since each object is meant to
        // carry a mesh of its own.
        filter->mesh()->SetColor(Color32{222, 34, 38, 255});
        // Every tenth bead takes the additive material, so 1,000 beads split into 100 glowing and
        // 900 lit ones and the frame has two materials to deal with.
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(i % 10 == 0 ? glow : lit);
    }
    for (int i = 0; i < 3; ++i) {
        auto* effect = world.CreateGameObject("fx")->AddComponent<ParticleSystem>();
        effect->loop = true;
        effect->rateOverTime = 200.0f;
        effect->maxParticles = 200;
    }
    // A second or so of frames gets the particle effects going and the working lists to size
    // before allocations are counted.
    world.StepFrames(60);

    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) world.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithManyRenderers)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Many drawn objects made under one parent and destroyed one by one, as a large board's bead
// pool is made and a page of pieces goes: registration and removal must stay linear in all.
void BM_ManyRenderersUnderOneParent(benchmark::State& state) {
    // The world outlives the iterations, and each one destroys what it made, so later iterations
    // don't start with a fuller scene.
    World world;
    const auto bead = MeshBuilders::RoundedTube(1.2f, 0.55f, 1.0f, 0.2f, 6);
    const auto lit = std::make_shared<Material>("bead", ShaderKind::Lit);
    const int count = static_cast<int>(state.range(0));
    std::vector<GameObject*> children;
    for (auto _ : state) {
        Transform& parent = world.CreateGameObject("parent")->transform();
        // Drops the pointers to objects destroyed in the last iteration but keeps the capacity.
        children.clear();
        for (int i = 0; i < count; ++i) {
            GameObject* child = world.CreateGameObject("bead");
            child->transform().SetParent(&parent, false);
            child->AddComponent<MeshFilter>()->SetSharedMesh(bead);
            child->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);
            children.push_back(child);
        }
        world.Step();
        // The children go first, with a frame before the parent follows, so that each is removed
        // singly from a crowded parent and not along with it.
        for (GameObject* child : children) Destroy(child);
        world.Step();
        Destroy(&parent.gameObject());
        world.Step();
    }
}
// Ten times the objects should take about ten times as long if the work is linear; a quadratic
// step would push it towards a hundred.
BENCHMARK(BM_ManyRenderersUnderOneParent)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Being odd, it puts a bead at the very centre: the integer half is 14, so coordinates run from
// -14 to 14.
constexpr int kBoardSide = 29;

// A full 29 x 29 board as the builder shows it at 1280 x 800: a background and a main camera,
// the plate, the pegs merged into one mesh, and on every peg a glossy bead with its shadow
// quad. Beads are separate meshes (first argument 0: the builder) or merged into one (1: a
// finished piece); 2 is the builder in the dark look with the glow on. The second argument is
// the screen's anti-aliasing.
void BuildBoard(World& world, bool combinedBeads, bool dark) {
    Camera* background = world.CreateGameObject("bgCam")->AddComponent<Camera>();
    background->depth = -1;
    // With an empty mask this camera draws no objects and just fills the screen with its colour.
    background->cullingMask = 0;
    background->backgroundColor = dark ? Color{0.1f, 0.08f, 0.2f, 1} : Color{0.78f, 0.88f, 0.96f, 1};
    Camera* main = world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    main->isMain = true;
    main->clearFlags = CameraClearFlags::Depth;
    main->transform().SetPosition(Vec3(0, 0, -30));
    if (dark) main->gameObject().AddComponent<GlowEffect>();
    auto* sun = world.CreateGameObject("light")->AddComponent<Light>();
    sun->intensity = dark ? 0.12f : 0.7f;
    sun->transform().SetEulerAngles(Vec3(35, 30, 0));

    const auto add = [&](const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 at) {
        GameObject* object = world.CreateGameObject(name);
        object->transform().SetPosition(at);
        object->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    };
    const auto plate = std::make_shared<Material>("plate", ShaderKind::Lit);
    // The camera looks along +z, so larger z is farther: beads at 0, pegs at 0.2, shadows at 0.3,
    // and the plate behind them. At 31 units wide it reaches 15.5 each way, past the outermost
    // beads at 14.
    add("plate", MeshBuilders::Quad(31, 31), plate, Vec3(0, 0, 0.4f));
    const auto bead = MeshBuilders::RoundedTube(0.45f, 0.2f, 0.5f, 0.12f, 12);
    const auto peg = MeshBuilders::RoundedCylinder(0.18f, 0.3f, 0.06f, 12);
    const auto shadow = MeshBuilders::Quad(1.1f, 1.1f);
    auto glossy = std::make_shared<Material>("bead", ShaderKind::Lit);
    glossy->SetFloat("_Specular", 0.35f);
    const auto fluorescent = std::make_shared<Material>("fluorescent", ShaderKind::Fluorescent);
    const auto shade = std::make_shared<Material>("shadow", ShaderKind::Transparent);
    shade->SetColor(Color{0, 0, 0, 0.3f});

    std::vector<CombineInstance> pegs;
    std::vector<CombineInstance> beads;
    for (int i = 0; i < kBoardSide * kBoardSide; ++i) {
        const Vec3 at(static_cast<float>(i % kBoardSide - kBoardSide / 2), static_cast<float>(i / kBoardSide - kBoardSide / 2), 0);
        // The position is baked into the merged mesh, so the object that carries it stands at the
        // origin.
        pegs.push_back({peg, glm::translate(Mat4(1.0f), at + Vec3(0, 0, 0.2f))});
        // A clone per bead takes the colour, leaving the common mesh unchanged for the next one.
        auto coloured = bead->Clone();
        // Red stays within 40 to 239 and blue within 41 to 220, so neither cast to a byte can
        // wrap.
        coloured->SetColor(Color32{static_cast<std::uint8_t>(40 + i % 200), 90, static_cast<std::uint8_t>(220 - i % 180), 255});
        // Merging leaves three drawn objects: plate, pegs and piece. Separate beads with shadows
        // make 1,684, two for each of 841 pegs plus plate and pegs; the dark look has no shadows
        // and makes 843.
        if (combinedBeads) {
            beads.push_back({coloured, glm::translate(Mat4(1.0f), at)});
            continue;
        }
        add("bead", coloured, dark && i % 7 == 0 ? fluorescent : glossy, at);
        if (!dark) add("QuadShadow", shadow, shade, at + Vec3(0.1f, -0.1f, 0.3f));
    }
    auto combinedPegs = std::make_shared<Mesh>("pegs");
    combinedPegs->CombineMeshes(pegs);
    add("combinedPegs", combinedPegs, plate, Vec3(0));
    if (combinedBeads) {
        auto piece = std::make_shared<Mesh>("piece");
        piece->CombineMeshes(beads);
        add("piece", piece, glossy, Vec3(0));
    }
}

void BM_GlBoardFrame(benchmark::State& state) {
    std::string error;
    std::unique_ptr<GlRenderBackend> backend = MakeOffscreenGlRenderBackend(GlApi::DesktopCore, error);
    // Where no offscreen context can be made, the benchmark is reported as skipped with the reason
    // and returns before its loop.
    if (backend == nullptr) {
        state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
        return;
    }
    Screen::SetSize(1280, 800);
    World world;
    QualitySettings::SetAntiAliasing(static_cast<int>(state.range(1)));
    world.Service<RenderSystem>().SetBackend(std::move(backend));
    BuildBoard(world, state.range(0) == 1, state.range(0) == 2);
    world.StepFrames(3);
    // Waits for the warm-up frames' drawing, which would otherwise be charged to the first timed
    // frame.
    glFinish();
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        world.Step();
        glFinish();  // the software rasteriser works until here
    }
    // A rate is divided by the measured time: 60 iterations in 2 seconds show as 30.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
// Real time is used because CPU time by default covers the benchmark's own thread and would miss
// drawing done on others.
BENCHMARK(BM_GlBoardFrame)
    ->Args({0, 2})
    ->Args({0, 0})
    ->Args({1, 2})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
