/*
 * Follows late-bound sprites from Request to the moment they take their rect and texture from an
 * atlas. The manager raises atlasRequested with a tag and a callback; the fixture stores the pair
 * in requests, and a test calls the callback when the load should finish, with an atlas or with
 * null. That way answers can be delayed, reordered, failed or left out.
 */
#include "engine/render/sprite_atlas_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace kivo {
namespace {

std::shared_ptr<SpriteAtlas> MakeAtlas(const std::string& tag, const std::vector<std::string>& names) {
    auto texture = std::make_shared<SpriteTexture>(tag, RgbaImage{8, 8, std::vector<Color32>(64)});
    std::vector<std::shared_ptr<Sprite>> sprites;
    float x = 0;
    for (const std::string& name : names) {
        // Sprites sit side by side, one pixel wide, so rect().x is the place of the name in the
        // list; the texture's width of 8 has room for eight names.
        sprites.push_back(std::make_shared<Sprite>(name, texture, SpriteRect{x, 0, 1, 1}));
        x += 1;
    }
    return std::make_shared<SpriteAtlas>(tag, texture, std::move(sprites));
}

// Stands in for the game's atlas loader: keeps each request to answer later.
class SpriteAtlasManagerTest : public ::testing::Test {
protected:
    struct Pending {
        std::string tag;
        SpriteAtlasManager::AtlasCallback callback;
    };

    void SetUp() override { Listen(); }

    void Listen() {
        manager.atlasRequested.Add(this, [this](const std::string& tag, const SpriteAtlasManager::AtlasCallback& done) {
            // Tag and callback are copied, as the test calls the callback after this handler has
            // returned.
            requests.push_back(Pending{tag, done});
        });
    }

    World world;
    // Refers into world, which therefore has to be declared first.
    SpriteAtlasManager& manager = world.Service<SpriteAtlasManager>();
    std::vector<Pending> requests;
};

TEST_F(SpriteAtlasManagerTest, SpritesOfOneTagAskOnceAndAllTakeTheirPicturesWhenItArrives) {
    const auto boat = Sprite::LateBound("Harbour", "boat");
    const auto crane = Sprite::LateBound("Harbour", "crane");
    manager.Request(boat);
    manager.Request(crane);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].tag, "Harbour");
    EXPECT_FALSE(boat->isBound());

    const auto atlas = MakeAtlas("Harbour", {"boat", "crane"});
    // One answer binds both sprites waiting for the tag.
    requests[0].callback(atlas);
    EXPECT_TRUE(boat->isBound());
    EXPECT_EQ(boat->rect(), atlas->GetSprite("boat")->rect());
    EXPECT_EQ(crane->rect(), atlas->GetSprite("crane")->rect());
    EXPECT_EQ(crane->texture(), atlas->texture());

    // The atlas is here now: a later sprite binds at once.
    const auto again = Sprite::LateBound("Harbour", "crane");
    manager.Request(again);
    EXPECT_TRUE(again->isBound());
    EXPECT_EQ(requests.size(), 1u);
}

// Both sprites are named x, so only the tag can tell them apart. In atlas B the name comes second,
// which puts its rect at x = 1.
TEST_F(SpriteAtlasManagerTest, TwoRequestsInQuickSuccessionEachGetTheirOwnAtlas) {
    const auto a = Sprite::LateBound("A", "x");
    const auto b = Sprite::LateBound("B", "x");
    manager.Request(a);
    manager.Request(b);
    ASSERT_EQ(requests.size(), 2u);
    const auto atlasA = MakeAtlas("A", {"x"});
    const auto atlasB = MakeAtlas("B", {"y", "x"});
    requests[1].callback(atlasB);  // loads may complete in either order
    requests[0].callback(atlasA);
    EXPECT_EQ(a->texture(), atlasA->texture());
    EXPECT_EQ(b->texture(), atlasB->texture());
    EXPECT_EQ(b->rect().x, 1.0f);
}

TEST_F(SpriteAtlasManagerTest, ASpriteMissingFromItsAtlasIsReportedAndStaysBlank) {
    LogCapture log;
    const auto ghost = Sprite::LateBound("Harbour", "ghost");
    manager.Request(ghost);
    requests[0].callback(MakeAtlas("Harbour", {"boat"}));
    EXPECT_FALSE(ghost->isBound());
    EXPECT_TRUE(log.Contains("Sprite \"ghost\" is not in the atlas \"Harbour\""));
}

TEST_F(SpriteAtlasManagerTest, AFailedOrUnansweredRequestIsMadeAgainByTheNextSprite) {
    const auto first = Sprite::LateBound("Harbour", "boat");
    manager.Request(first);
    // Null reports a failed load: the tag may be asked for again, and first keeps waiting for the
    // later answer.
    requests[0].callback(nullptr);
    const auto second = Sprite::LateBound("Harbour", "boat");
    manager.Request(second);
    ASSERT_EQ(requests.size(), 2u);
    requests[1].callback(MakeAtlas("Harbour", {"boat"}));
    EXPECT_TRUE(first->isBound());
    EXPECT_TRUE(second->isBound());

    manager.atlasRequested.Remove(this);
    const auto unheard = Sprite::LateBound("Quay", "rope");
    // With no listener nobody receives a callback for this sprite; it keeps waiting and is bound
    // by the answer to the next request for Quay.
    manager.Request(unheard);
    Listen();
    manager.Request(Sprite::LateBound("Quay", "rope"));
    ASSERT_EQ(requests.size(), 3u);
    requests[2].callback(MakeAtlas("Quay", {"rope"}));
    EXPECT_TRUE(unheard->isBound());
}

TEST_F(SpriteAtlasManagerTest, BoundSpritesAndSpritesWithoutATagAskForNothing) {
    const auto atlas = MakeAtlas("Harbour", {"boat"});
    manager.Request(atlas->GetSprite("boat"));
    manager.Request(std::make_shared<Sprite>());
    manager.Request(nullptr);
    EXPECT_TRUE(requests.empty());
}

}  // namespace
}  // namespace kivo
