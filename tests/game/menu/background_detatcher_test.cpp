/*
 * Builds small object trees in a bare world and checks, after one Step, what two menu components
 * did to them. The objects are made between BeginConstruction and EndConstruction, and the
 * components have acted by the end of the following Step, so the expectations come after it. One
 * component is judged by parent, sibling index and world position, the other by render queues.
 */
#include "game/menu/background_detatcher.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/menu/force_render_queue.h"

namespace kivo::test {
namespace {

class SceneryPlacementTest : public ::testing::Test {
protected:
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return world_.scenes().activeScene()->CreateGameObject(name, parent != nullptr ? &parent->transform() : nullptr);
    }

    World world_;
};

TEST_F(SceneryPlacementTest, ABackgroundBecomesTheSecondChildOfItsGreatGrandparentWhereItWas) {
    world_.BeginConstruction();
    GameObject* world = Make("World");
    Make("Sky", world);
    Make("Sea", world);
    GameObject* island = Make("Island", world);
    // The three local offsets add up to the world position expected below: (5, 0, 0) + (0, 2, 0) +
    // (0, 0, 1) = (5, 2, 1).
    island->transform().SetLocalPosition(Vec3(5.0f, 0.0f, 0.0f));
    GameObject* holder = Make("Holder", island);
    holder->transform().SetLocalPosition(Vec3(0.0f, 2.0f, 0.0f));
    GameObject* background = Make("Background", holder);
    background->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 1.0f));
    background->AddComponent<BackgroundDetatcher>();
    world_.EndConstruction();
    world_.Step();

    EXPECT_EQ(background->transform().parent(), &world->transform());
    // World starts with Sky, Sea and Island at 0, 1 and 2, so index 1 puts the background between
    // Sky and Sea.
    EXPECT_EQ(world->transform().GetChild(1), &background->transform());
    EXPECT_EQ(background->transform().position(), Vec3(5.0f, 2.0f, 1.0f));
}

TEST_F(SceneryPlacementTest, ABackgroundWithoutAGrandparentStaysWhereItIs) {
    world_.BeginConstruction();
    GameObject* holder = Make("Holder");
    GameObject* background = Make("Background", holder);
    background->AddComponent<BackgroundDetatcher>();
    world_.EndConstruction();
    world_.Step();
    EXPECT_EQ(background->transform().parent(), &holder->transform());
}

TEST_F(SceneryPlacementTest, AForcedRenderQueueChangesOnlyTheRenderersOwnMaterial) {
    // Two renderers share this one material, so a queue written into it would reach both.
    const auto shared = std::make_shared<Material>();
    world_.BeginConstruction();
    GameObject* forced = Make("Rainbow");
    forced->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    forced->AddComponent<ForceRenderQueue>();
    GameObject* other = Make("Planet");
    other->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    world_.EndConstruction();
    world_.Step();

    EXPECT_EQ(forced->GetComponent<MeshRenderer>()->material()->renderQueue(), 3000);
    EXPECT_NE(shared->renderQueue(), 3000);
    EXPECT_EQ(other->GetComponent<MeshRenderer>()->sharedMaterial(), shared);
}

}  // namespace
}  // namespace kivo::test
