/*
 * Checks scene loading through a World: a scene is registered under a name with a callback that
 * fills it, a load is requested, and stepping the world carries the request out. An asynchronous
 * request returns an operation whose state is read between steps. The cases cover replacing the
 * current scene, an unregistered name, and an additive load followed by an unload.
 */
#include "engine/core/scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace kivo {
namespace {

TEST(SceneManager, AsyncLoadCompletesOverSeveralFramesAndReplacesTheScene) {
    World world;
    world.scenes().Register("Menu", [](Scene& scene) { scene.CreateGameObject("menuThing"); });
    Ref<GameObject> old(world.CreateGameObject("old"));
    GameObject* keeper = world.CreateGameObject("keeper");
    // Without this mark keeper would go with the old scene, as old does when Menu replaces it.
    world.DontDestroyOnLoad(keeper);

    auto operation = world.scenes().LoadSceneAsync("Menu");
    std::vector<float> progress;
    while (!operation->isDone) {
        world.Step();
        progress.push_back(operation->progress);
    }
    // Pointwise also compares lengths, so the load must take exactly three steps, with isDone set
    // in the step that brings progress to 1.0.
    EXPECT_THAT(progress, ::testing::Pointwise(::testing::FloatNear(1e-6f), std::vector<float>{0.3f, 0.6f, 1.0f}));
    EXPECT_TRUE(world.scenes().IsLoaded("Menu"));
    EXPECT_FALSE(old);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_NE(world.Find("menuThing"), nullptr);
}

TEST(SceneManager, AnUnknownSceneLogsAndLoadsNothing) {
    World world;
    LogCapture log;
    Ref<GameObject> current(world.CreateGameObject("current"));
    auto operation = world.scenes().LoadSceneAsync("Island");
    // Five steps exceed the three a successful load takes above, so a late replacement of the
    // scene would show.
    world.StepFrames(5);
    EXPECT_TRUE(operation->isDone);
    EXPECT_TRUE(operation->failed);
    EXPECT_TRUE(current);
    EXPECT_TRUE(log.Contains("Scene \"Island\" does not exist; nothing was loaded."));
}

TEST(SceneManager, AdditiveLoadAndUnloadLeaveTheOtherScenes) {
    World world;
    world.scenes().Register("Base", [](Scene& scene) { scene.CreateGameObject("base"); });
    world.scenes().Register("Extra", [](Scene& scene) { scene.CreateGameObject("extra"); });
    world.scenes().LoadScene("Base");
    auto load = world.scenes().LoadSceneAsync("Extra", LoadSceneMode::Additive);
    while (!load->isDone) world.Step();
    EXPECT_TRUE(world.scenes().IsLoaded("Base"));
    EXPECT_TRUE(world.scenes().IsLoaded("Extra"));
    EXPECT_EQ(world.scenes().activeScene()->name(), "Base");

    auto unload = world.scenes().UnloadSceneAsync("Extra");
    // The request alone unloads nothing; the scene goes during the next Step.
    EXPECT_TRUE(world.scenes().IsLoaded("Extra"));
    world.Step();
    EXPECT_TRUE(unload->isDone);
    EXPECT_FALSE(world.scenes().IsLoaded("Extra"));
    EXPECT_EQ(world.Find("extra"), nullptr);
    EXPECT_NE(world.Find("base"), nullptr);
}

}  // namespace
}  // namespace kivo
