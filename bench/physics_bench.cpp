/*
 * Measures what sphere casts and raycasts cost against a square grid of peg colliders, and what
 * whole frames cost while such casts run. CastSetup builds the world, the board in it and 256
 * fixed rays; the cast benchmarks then step through those rays, so successive casts strike
 * different places. The variants differ in what moves between casts: nothing, the whole board, or
 * an unrelated object. One benchmark sweeps every collider by hand for comparison. The frame
 * benchmark instead lets a behaviour cast from its Update while the world steps.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/allocation_counter.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace kivo {
namespace {

constexpr int kPegLayer = 8;
// With a collider radius of 0.02, neighbouring pegs leave a gap of 0.004, so a cast sphere of
// radius 0.05 can touch several at once.
constexpr float kSpacing = 0.044f;

// A square board of pegs like the builder's: root → board → peg object → child with the collider.
struct Board {
    explicit Board(World& world, int pegs) {
        root = world.CreateGameObject("rootObj");
        GameObject* board = world.CreateGameObject("pegBoard", &root->transform());
        // The scalar part comes first, so z is 1: local (x, y) lands at world (-x, -y), which is
        // why Rays aims at negative coordinates.
        board->transform().SetLocalRotation(Quat(0, 0, 0, 1));  // the board frame: a half turn about z
        // The smallest square that holds all pegs: 1,000 pegs give a side of 32, since 31 * 31 is
        // 961, and the last row holds just 8.
        int side = 1;
        while (side * side < pegs) ++side;
        for (int i = 0; i < pegs; ++i) {
            GameObject* peg = world.CreateGameObject("peg", &board->transform());
            peg->transform().SetLocalPosition(Vec3(static_cast<float>(i % side), static_cast<float>(i / side), 0) * kSpacing);
            GameObject* child = world.CreateGameObject("collider", &peg->transform());
            child->SetLayer(kPegLayer);
            child->AddComponent<SphereCollider>()->SetRadius(0.02f);
            colliders.push_back(child->GetComponent<SphereCollider>());
        }
        // One spacing past the last peg's centre: with a side of 32 this is 1.408, while the last
        // centre is at 1.364.
        extent = static_cast<float>(side) * kSpacing;
    }

    // Touch rays from the camera at z = -2.35 over the board.
    std::vector<Ray> Rays(int count) const {
        // The same seed on each call keeps the rays, and so the work measured, alike from run to
        // run.
        Random random(3);
        std::vector<Ray> rays;
        for (int i = 0; i < count; ++i) {
            rays.emplace_back(Vec3(-random.Range(0.0f, extent), -random.Range(0.0f, extent), -2.35f), Vec3(0, 0, 1));
        }
        return rays;
    }

    GameObject* root;
    std::vector<SphereCollider*> colliders;
    float extent = 0.0f;
};

// A board of state.range(0) pegs and touch rays over it, taken in turn.
struct CastSetup {
    // The benchmark's argument is the number of pegs; the board and rays are built before the
    // timed loop starts.
    explicit CastSetup(const benchmark::State& state)
        : board(world, static_cast<int>(state.range(0))), rays(board.Rays(256)) {}
    const Ray& NextRay() { return rays[next++ % rays.size()]; }

    // The order of these members matters: they are initialised as declared, the board needs the
    // world, and the rays need the board's extent.
    World world;
    Board board;
    std::vector<Ray> rays;
    std::size_t next = 0;
    RaycastHit hit;
};

void BM_SphereCastStillBoard(benchmark::State& state) {
    CastSetup setup(state);
    PhysicsWorld& physics = setup.world.Service<PhysicsWorld>();
    int hits = 0;
    // Adding up the results also uses them, so the cast can't be optimised away. The ratio tells
    // how many rays found a peg, as misses and hits may cost differently.
    for (auto _ : state) hits += physics.SphereCast(setup.NextRay(), 0.05f, setup.hit, 10.0f, LayerBit(kPegLayer));
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SphereCastStillBoard)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RaycastStillBoard(benchmark::State& state) {
    CastSetup setup(state);
    PhysicsWorld& physics = setup.world.Service<PhysicsWorld>();
    for (auto _ : state) benchmark::DoNotOptimize(physics.Raycast(setup.NextRay(), 1000.0f, kAllLayers, setup.hit));
}
BENCHMARK(BM_RaycastStillBoard)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What a cast would cost checking every collider where it stands, without cached shapes or a tree.
void BM_SphereCastEveryColliderInTurn(benchmark::State& state) {
    CastSetup setup(state);
    for (auto _ : state) {
        const Ray& ray = setup.NextRay();
        // Each hit shortens the reach for the colliders after it, so a later one replaces it by
        // being nearer. Without a hit it stays at 10.
        float nearest = 10.0f;
        for (SphereCollider* collider : setup.board.colliders) {
            CastContact contact;
            if (SweepSphere(ray.origin, ray.direction, 0.05f, nearest, collider->ComputeWorldShape(), contact)) {
                nearest = contact.distance;
            }
        }
        benchmark::DoNotOptimize(nearest);
    }
}
BENCHMARK(BM_SphereCastEveryColliderInTurn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A panned board: every collider has moved since the last cast.
void BM_SphereCastPannedBoard(benchmark::State& state) {
    CastSetup setup(state);
    PhysicsWorld& physics = setup.world.Service<PhysicsWorld>();
    for (auto _ : state) {
        // The root shifts by 0 to 0.006, and since next advances with each ray, two casts in a row
        // never see the same position. The shift is small against the 0.044 spacing, so the rays
        // stay over the board.
        setup.board.root->transform().SetPosition(Vec3(static_cast<float>(setup.next % 7) * 0.001f, 0, 0));
        benchmark::DoNotOptimize(physics.SphereCast(setup.NextRay(), 0.05f, setup.hit, 10.0f, LayerBit(kPegLayer)));
    }
}
BENCHMARK(BM_SphereCastPannedBoard)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A still board while a transform elsewhere (a bead, a hovering island) moves every cast.
void BM_SphereCastStillBoardWhileAnotherTransformMoves(benchmark::State& state) {
    CastSetup setup(state);
    PhysicsWorld& physics = setup.world.Service<PhysicsWorld>();
    Transform& elsewhere = setup.world.CreateGameObject("bead")->transform();
    for (auto _ : state) {
        // This object has no collider and lies outside the board's hierarchy, so the pegs keep
        // their places although a transform has changed.
        elsewhere.SetLocalPosition(Vec3(0, 0, static_cast<float>(setup.next % 10) * 0.01f));
        benchmark::DoNotOptimize(physics.SphereCast(setup.NextRay(), 0.05f, setup.hit, 10.0f, LayerBit(kPegLayer)));
    }
}
BENCHMARK(BM_SphereCastStillBoardWhileAnotherTransformMoves)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A finger swiping over the board: one sphere cast per frame while beads elsewhere move.
class Swiper : public Behaviour {
public:
    // The bead is held by reference and must outlive this behaviour's updates.
    Swiper(std::vector<Ray> rays, Transform& bead) : rays_(std::move(rays)), bead_(bead) {}

protected:
    void Update() override {
        // The bead moves before the cast, so the cast follows a transform change made in the same
        // frame.
        bead_.SetLocalPosition(Vec3(0, 0, static_cast<float>(frame_ % 10) * 0.01f));
        RaycastHit hit;
        Physics::SphereCast(rays_[frame_++ % rays_.size()], 0.05f, hit, 10.0f, LayerBit(kPegLayer));
    }

private:
    std::vector<Ray> rays_;
    Transform& bead_;
    std::size_t frame_ = 0;
};

void BM_FrameWithCollidersAndSpinningBodies(benchmark::State& state) {
    World world;
    Board board(world, static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) {
        auto* body = world.CreateGameObject("ring")->AddComponent<Rigidbody>();
        body->angularVelocity = Vec3(0, 1, 0);
        body->maxAngularVelocity = 2.5f;
    }
    GameObject* bead = world.CreateGameObject("bead");
    world.CreateGameObject("touch")->AddComponent<Swiper>(board.Rays(64), bead->transform());
    // These frames let start-up allocations happen before the count is taken.
    world.StepFrames(3);

    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) world.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithCollidersAndSpinningBodies)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
