/*
 * Checks the lookup behind Singleton: Instance() finds an active component of the type in the
 * world, follows it across a scene reload, and gives null plus a log line when there is none.
 */
#include "game/frame/singleton.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

// The class name is part of the log line expected below, so renaming one means changing the other.
class PearlInteraction : public Singleton<PearlInteraction> {};

TEST(Singleton, LogsOnEveryLookupUntilAnInstanceExists) {
    World world;
    LogCapture log;
    const std::string line = "An instance of PearlInteraction is needed in the scene, but there is none.";
    EXPECT_EQ(PearlInteraction::Instance(), nullptr);
    EXPECT_EQ(PearlInteraction::Instance(), nullptr);
    EXPECT_EQ(log.Count(line), 2);

    auto* created = world.CreateGameObject("controller")->AddComponent<PearlInteraction>();
    EXPECT_EQ(PearlInteraction::Instance(), created);
    // Still 2: a successful lookup logs nothing.
    EXPECT_EQ(log.Count(line), 2);
}

TEST(Singleton, FindsTheNewSceneInstanceAfterTheOldOneIsDestroyed) {
    World world;
    world.scenes().Register("Builder", [](Scene& scene) {
        scene.CreateGameObject("controller")->AddComponent<PearlInteraction>();
    });
    world.scenes().LoadScene("Builder");
    PearlInteraction* first = PearlInteraction::Instance();
    ASSERT_NE(first, nullptr);

    world.scenes().LoadScene("Builder");
    PearlInteraction* second = PearlInteraction::Instance();
    ASSERT_NE(second, nullptr);
    // Compared with the world's own search and not with first, since a new object may reuse the
    // address of the destroyed one.
    EXPECT_EQ(second, world.FindObjectOfType<PearlInteraction>());
}

TEST(Singleton, IgnoresInactiveObjects) {
    World world;
    LogCapture log;
    GameObject* object = world.CreateGameObject("controller");
    object->AddComponent<PearlInteraction>();
    object->SetActive(false);
    EXPECT_EQ(PearlInteraction::Instance(), nullptr);
}

}  // namespace
}  // namespace kivo
