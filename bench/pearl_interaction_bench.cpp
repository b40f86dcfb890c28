#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/math/random.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/audio/audio_manager_object.h"
#include "game/audio/fx_manager.h"
#include "game/audio/fx_templates.h"
#include "game/builder/board_templates.h"
#include "game/builder/extend_listener.h"
#include "game/builder/navigation_control.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/pearl_templates.h"
#include "game/finishing/iron_combine.h"

namespace kivo {
namespace {

constexpr float kSpacing = 0.044f;
constexpr int kSide = 100;  // 10,000 pegs

// A 100 × 100 board laid out as the builder's (board frame half a turn from the world, pegs
// with their colliders, the pool of beads), seen from far enough back to fit the screen; every
// peg carries a bead. The palette is two colours given straight to bead input.
struct FullBoard {
    // With ready, the pool is built and every peg carries a bead; without, only the pegs exist.
    explicit FullBoard(bool ready = true) {
        // No sound catalog and no palette here: their complaints are not what is measured.
        Log::SetEchoToStandardError(false);
        Screen::SetSize(1024, 768);
        Scene& scene = world.scenes().keptScene();
        CreateAudioManagerObject(scene);
        scene.CreateGameObject("ExtendListener")->AddComponent<ExtendListener>();
        scene.CreateGameObject("FXManager")->AddComponent<FXManager>()->puffFxPrefab = PuffFxTemplate();

        GameObject* cameraObject = scene.CreateGameObject("Main Camera");
        const Vec2 centre = Vec2(static_cast<float>(kSide - 1) * kSpacing * 0.5f + 1.0f);
        cameraObject->transform().SetLocalPosition({-centre.x + 0.3f, -centre.y, -6.0f});
        camera = cameraObject->AddComponent<Camera>();
        camera->isMain = true;
        camera->fieldOfView = 40.0f;
        scene.CreateGameObject("Canvas", std::make_unique<RectTransform>(), nullptr)->AddComponent<Canvas>();

        Transform& root = scene.CreateGameObject("BoardRoot")->transform();
        Transform& pegBoard = scene.CreateGameObject("PegBoard", &root)->transform();
        pegBoard.SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
        pearlParent = &scene.CreateGameObject("PearlParent", &root)->transform();
        pearlParent->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});

        GameObject* controller = scene.CreateGameObject("Builder");
        controller->AddComponent<IronCombine>();
        controller->AddComponent<NavigationControl>();
        pearl = controller->AddComponent<PearlInteraction>();
        pearl->regularPearl = RegularPearlMesh();
        pearl->meltedPearl = MeltedPearlMesh();
        pearl->pearlPrefab = PearlTemplate(pearl->regularPearl, CreateBeadMaterials());
        pearl->pearlParent = pearlParent;
        pearl->rootObj = &root;
        pearl->pearlColors = {{222, 34, 38, 255}, {30, 110, 220, 255}};
        world.Step();

        const Template pegCollider = PegColliderTemplate();
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const Vec2 peg = Vec2(1.0f) + Vec2(static_cast<float>(x), static_cast<float>(y)) * kSpacing;
                GameObject* target = world.Instantiate(pegCollider, Vec3(0.0f), kIdentityRotation, &pegBoard);
                target->transform().SetLocalPosition(Vec3(peg, 0.0f));
                pearl->pegPoints[peg] = false;
                pegs.push_back(peg);
            }
        }
        if (!ready) return;
        pearl->Ready();
        pearl->EnableInput();
        pearl->StartCoroutine(pearl->AutoPopulate(pegs, std::vector<std::int32_t>(pegs.size(), 0)));
        // Hidden, so that the frames measure the touch rather than drawing 10,000 beads.
        pearlParent->gameObject().SetActive(false);
        world.StepFrames(3);
    }

    Vec2 ScreenOf(Vec2 board) const {
        return Vec2(camera->WorldToScreenPoint(pearlParent->TransformPoint(Vec3(board, 0.0f))));
    }
    Vec2 RandomPeg() { return pegs[static_cast<std::size_t>(random.Range(0, static_cast<int>(pegs.size())))]; }
    void Tap(Vec2 point) {
        input().InjectTouchDown(0, point);
        world.Step();
        input().InjectTouchUp(0, point);
        world.Step();
    }
    InputSystem& input() { return world.Service<InputSystem>(); }

    World world;
    Camera* camera = nullptr;
    Transform* pearlParent = nullptr;
    PearlInteraction* pearl = nullptr;
    std::vector<Vec2> pegs;
    Random random{9};
};

void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs_per_iteration"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

// Building the pool of 10,000 beads, one per peg, when the pegs exist.
void BM_ReadyOn10000Pegs(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<FullBoard>(false);
        state.ResumeTiming();
        board->pearl->Ready();
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadyOn10000Pegs)->Unit(benchmark::kMillisecond)->Iterations(3);

// The nearest-peg search of a tap on its own, at random places over the board.
void BM_NearestPegOnFullBoard(benchmark::State& state) {
    FullBoard board;
    std::vector<Vec2> points;
    for (int i = 0; i < 1024; ++i) points.push_back(board.RandomPeg() + Vec2(0.013f, -0.007f));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.pearl->FindClosestPeg(points[next++ % points.size()], Vec2(100.0f)));
    }
}
BENCHMARK(BM_NearestPegOnFullBoard)->Unit(benchmark::kMicrosecond);

// A frame of the full board with no touch: what every frame below costs besides the touch.
void BM_IdleFrameOnFullBoard(benchmark::State& state) {
    FullBoard board;
    for (auto _ : state) board.world.Step();
}
BENCHMARK(BM_IdleFrameOnFullBoard)->Unit(benchmark::kMicrosecond);

// The same frame with the beads shown: the renderer gathers 20,000 bead and shadow matrices.
void BM_IdleFrameOnFullBoardBeadsShown(benchmark::State& state) {
    FullBoard board;
    board.pearlParent->gameObject().SetActive(true);
    board.world.StepFrames(3);
    for (auto _ : state) board.world.Step();
}
BENCHMARK(BM_IdleFrameOnFullBoardBeadsShown)->Unit(benchmark::kMicrosecond);

// A tap on an occupied peg: the finger's down frame and up frame, with the nearest-peg search.
void BM_TapOnFullBoard(benchmark::State& state) {
    FullBoard board;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) board.Tap(board.ScreenOf(board.RandomPeg()));
    ReportAllocations(state, before);
}
BENCHMARK(BM_TapOnFullBoard)->Unit(benchmark::kMicrosecond);

// One frame of a swipe over occupied pegs that jumps to a random peg each frame: every peg on
// the way (about a third of the board's width) is cast for.
void BM_SwipeStepOnFullBoard(benchmark::State& state) {
    FullBoard board;
    board.input().InjectTouchDown(0, board.ScreenOf(board.RandomPeg()));
    board.world.Step();
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        board.input().InjectTouchMove(0, board.ScreenOf(board.RandomPeg()));
        board.world.Step();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_SwipeStepOnFullBoard)->Unit(benchmark::kMicrosecond);

// One frame of a fast swipe over occupied pegs, 100 pixels a frame (3,000 pixels a second at 30
// frames a second), to and fro across the board's middle.
void BM_FastSwipeStepOnFullBoard(benchmark::State& state) {
    FullBoard board;
    const Vec2 left(100.0f, 384.0f);
    const Vec2 right(900.0f, 384.0f);
    Vec2 at = left;
    float direction = 1.0f;
    board.input().InjectTouchDown(0, at);
    board.world.Step();
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        if (at.x + 100.0f * direction > right.x || at.x + 100.0f * direction < left.x) direction = -direction;
        at.x += 100.0f * direction;
        board.input().InjectTouchMove(0, at);
        board.world.Step();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_FastSwipeStepOnFullBoard)->Unit(benchmark::kMicrosecond);

// A delete tap on a full board, the bead sought through the pool from the start; the bead is
// put back outside the timing.
void BM_DeleteOnFullBoard(benchmark::State& state) {
    FullBoard board;
    for (auto _ : state) {
        const Vec2 peg = board.RandomPeg();
        state.PauseTiming();
        board.pearl->SetInputType(InputTypes::delete_);
        state.ResumeTiming();
        board.Tap(board.ScreenOf(peg));
        state.PauseTiming();
        board.pearl->SetInputType(InputTypes::draw);
        board.Tap(board.ScreenOf(peg));
        state.ResumeTiming();
    }
    state.counters["placed"] = board.pearl->GetCurPearls();
}
BENCHMARK(BM_DeleteOnFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
