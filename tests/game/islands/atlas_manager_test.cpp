/*
 * Runs the atlas manager against small real atlases written to a temporary folder. The fixture
 * writes two of them, registers a scene that holds the manager and loads it, so a test starts with
 * the manager in place. Requests come either from late-bound sprites through the engine's atlas
 * service or straight to the manager, and the world is then stepped so that the loads can deliver.
 */
#include "game/islands/atlas_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/sprite_atlas_manager.h"
#include "tests/game/islands/atlas_fixture.h"

namespace kivo::test {
namespace {

class AtlasManagerTest : public AtlasFixture {
protected:
    AtlasManagerTest() {
        AddAtlas("Harbour", {"boat", "crane"});
        AddAtlas("Meadow", {"cow"});
        world_.scenes().Register("Island", [](Scene& scene) {
            scene.CreateGameObject("AtlasManager")->AddComponent<AtlasManager>();
        });
        world_.scenes().LoadScene("Island");
    }

    SpriteAtlasManager& engineAtlases() { return world_.Service<SpriteAtlasManager>(); }
};

TEST_F(AtlasManagerTest, LateBoundSpritesOfTwoTagsAskedInOneFrameEachGetTheirOwnAtlas) {
    const auto boat = Sprite::LateBound("Harbour", "boat");
    const auto cow = Sprite::LateBound("Meadow", "cow");
    engineAtlases().Request(boat);
    engineAtlases().Request(cow);
    world_.Step();

    ASSERT_TRUE(boat->isBound());
    ASSERT_TRUE(cow->isBound());
    EXPECT_NE(boat->texture(), cow->texture());
    // A test atlas is as wide as its list of names: 2 can only be Harbour (boat, crane), 1 only
    // Meadow (cow).
    EXPECT_EQ(boat->texture()->width(), 2);
    EXPECT_EQ(cow->texture()->width(), 1);
}

TEST_F(AtlasManagerTest, RequestsAreServedInTheOrderTheirLoadsComplete) {
    std::vector<std::string> arrived;
    AtlasManager* manager = world_.FindObjectOfType<AtlasManager>();
    SetLoadLatency(3);
    manager->RequestAtlas("Harbour", [&](const std::shared_ptr<const SpriteAtlas>& atlas) { arrived.push_back(atlas->tag()); });
    // The latency changes between the two requests: Harbour, asked first, takes 3 frames and
    // Meadow 1, so answering in the order of asking would fail.
    SetLoadLatency(1);
    manager->RequestAtlas("Meadow", [&](const std::shared_ptr<const SpriteAtlas>& atlas) { arrived.push_back(atlas->tag()); });
    for (int frame = 0; frame < 3; ++frame) world_.Step();
    EXPECT_EQ(arrived, (std::vector<std::string>{"Meadow", "Harbour"}));
}

TEST_F(AtlasManagerTest, StaysThroughSceneChangesAndAnswersThere) {
    world_.scenes().Register("MainMenu", [](Scene&) {});
    world_.scenes().LoadScene("MainMenu");
    const auto crane = Sprite::LateBound("Harbour", "crane");
    engineAtlases().Request(crane);
    world_.Step();
    EXPECT_TRUE(crane->isBound());
}

TEST_F(AtlasManagerTest, AFailedLoadLetsTheNextUseOfItsSpritesAskAgain) {
    const auto lost = Sprite::LateBound("Nowhere", "ghost");
    engineAtlases().Request(lost);
    world_.Step();
    EXPECT_FALSE(lost->isBound());

    // The atlas exists only from here on. The same sprite object is asked for again, so a failure
    // that was remembered would leave it unbound.
    AddAtlas("Nowhere", {"ghost"});
    engineAtlases().Request(lost);
    world_.Step();
    EXPECT_TRUE(lost->isBound());
}

}  // namespace
}  // namespace kivo::test
