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

    bool reused = false;
    for (int i = 0; i < 4 && !reused; ++i) {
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
