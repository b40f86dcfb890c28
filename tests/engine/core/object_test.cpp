#include "engine/core/object.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace kivo {
namespace {

struct Marker : Behaviour {};

TEST(Ref, ReadsNoneOnceItsObjectIsDestroyed) {
    World world;
    GameObject* object = world.CreateGameObject("thing");
    Ref<GameObject> ref(object);
    Ref<Marker> component(object->AddComponent<Marker>());
    ASSERT_EQ(ref.Get(), object);

    world.DestroyImmediate(object);

    EXPECT_EQ(ref, nullptr);
    EXPECT_FALSE(component);
}

TEST(Ref, StaysNoneWhenItsSlotIsReused) {
    World world;
    GameObject* first = world.CreateGameObject("first");
    const std::uint32_t slot = first->SlotIndex();
    Ref<GameObject> stale(first);
    world.DestroyImmediate(first);

    // Lower free slots go first, and each new object takes two: within as many objects as the
    // slot's number, it comes round.
    bool reused = false;
    for (std::uint32_t i = 0; i < slot && !reused; ++i) {
        GameObject* next = world.CreateGameObject("next");
        reused = next->SlotIndex() == slot || next->transform().SlotIndex() == slot;
    }
    ASSERT_TRUE(reused);  // the freed slot is handed out again
    EXPECT_EQ(stale, nullptr);
}

TEST(Ref, ConvertsToABaseRefAndComparesByTarget) {
    World world;
    Marker* marker = world.CreateGameObject("m")->AddComponent<Marker>();
    Ref<Marker> derived(marker);
    Ref<Behaviour> base = derived;
    EXPECT_EQ(base.Get(), marker);
    EXPECT_TRUE(derived == marker);
    EXPECT_EQ(Ref<Marker>(), nullptr);
}

}  // namespace
}  // namespace kivo

#include <memory>
#include <thread>

namespace kivo {
namespace {

struct Plain : Object {};

TEST(Ref, ObjectsMadeOnAWorkerThreadDoNotDisturbLookups) {
    World world;
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 100; ++i) refs.emplace_back(world.CreateGameObject("main"));
    std::thread worker([] {
        std::vector<std::unique_ptr<Plain>> made;  // grows the table, then frees it for reuse
        // The objects are freed when the lambda ends, so the main thread's lookups can overlap
        // with both the growth and the freeing.
        for (int i = 0; i < 20000; ++i) made.push_back(std::make_unique<Plain>());
    });
    for (int round = 0; round < 200; ++round) {
        for (const auto& ref : refs) ASSERT_TRUE(ref);
    }
    worker.join();
}

}  // namespace
}  // namespace kivo
