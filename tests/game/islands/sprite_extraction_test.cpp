/*
 * Opens an island scene holding one SpriteExtraction and checks when its sprites can be looked up
 * and when PublicStaticVars::patternAtlasReady turns true. The fixture puts small atlases into the
 * content, OpenIsland names the island and loads the scene, and the tests step the world so that
 * the delayed loads can arrive. The flag is global and outlives a scene, so tests set it
 * themselves where its starting value matters.
 */
#include "game/islands/sprite_extraction.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/frame/public_static_vars.h"
#include "tests/game/islands/atlas_fixture.h"

namespace kivo::test {
namespace {

class SpriteExtractionTest : public AtlasFixture {
protected:
    SpriteExtractionTest() {
        AddAtlas("TrafficPatterns", {"car", "bus"});
        AddAtlas("FluorescentPatterns", {"neon", "star"});
        AddAtlas("FluorescentBackground", {"neon_glow", "car_glow"});
        world_.scenes().Register("Island", [](Scene& scene) {
            scene.CreateGameObject("SpriteExtraction")->AddComponent<SpriteExtraction>();
        });
    }

    SpriteExtraction* OpenIsland(const std::string& island) {
        // The name is set before the load because the scene build, which creates the component,
        // passes it no island.
        PublicStaticVars::island = island;
        world_.scenes().LoadScene("Island");
        return SpriteExtraction::Instance();
    }
};

TEST_F(SpriteExtractionTest, OnAnOrdinaryIslandTheFlagFollowsThePatternAtlasAndThereIsNoGlow) {
    PublicStaticVars::patternAtlasReady = true;  // left by the island before
    SpriteExtraction* sprites = OpenIsland("Traffic");
    EXPECT_FALSE(PublicStaticVars::patternAtlasReady);
    EXPECT_EQ(sprites->GetSprite("car"), nullptr);

    world_.Step();
    EXPECT_TRUE(PublicStaticVars::patternAtlasReady);
    ASSERT_NE(sprites->GetSprite("car"), nullptr);
    EXPECT_EQ(sprites->GetSprite("car")->name(), "car");
    EXPECT_EQ(sprites->GetSprite("neon"), nullptr);
    // The glow atlas is in the content, but only "Fluorescent" loads it.
    for (const char* name : {"neon_glow", "car_glow", "car"}) EXPECT_EQ(sprites->GetGlowSprite(name), nullptr) << name;
}

TEST_F(SpriteExtractionTest, OnFluorescentTheFlagWaitsForTheGlowAtlasToo) {
    SetLoadLatency(3);
    SpriteExtraction* sprites = OpenIsland("Fluorescent");
    // The time limit ends the loop if the sprite never arrives, and the ASSERT after it then
    // reports the failure. The flag is also checked after the very step that brings the pattern
    // atlas.
    while (sprites->GetSprite("neon") == nullptr && world_.time() < 1.0) {
        world_.Step();
        EXPECT_FALSE(PublicStaticVars::patternAtlasReady);
    }
    ASSERT_NE(sprites->GetSprite("neon"), nullptr);
    EXPECT_FALSE(PublicStaticVars::patternAtlasReady);
    EXPECT_EQ(sprites->GetGlowSprite("neon_glow"), nullptr);

    // The glow atlas is still absent once the patterns are in, so it gets three more steps, the
    // latency set above.
    for (int frame = 0; frame < 3; ++frame) world_.Step();
    EXPECT_TRUE(PublicStaticVars::patternAtlasReady);
    ASSERT_NE(sprites->GetGlowSprite("neon_glow"), nullptr);
    EXPECT_EQ(sprites->GetGlowSprite("neon"), nullptr);
}

struct MissingAtlas {
    const char* island;
    const char* removed;  // the atlas the content lacks
};

class SpriteExtractionMissingAtlas : public SpriteExtractionTest, public testing::WithParamInterface<MissingAtlas> {};

TEST_P(SpriteExtractionMissingAtlas, KeepsTheFlagClear) {
    // Points the atlas's content path, such as Atlasses/TrafficPatterns, at another file before
    // the scene opens, so the island's load meets this entry.
    loader_.catalog().Register({std::string("Atlasses/") + GetParam().removed, "atlases/none.json", "atlas"});
    OpenIsland(GetParam().island);
    for (int frame = 0; frame < 10; ++frame) world_.Step();
    EXPECT_FALSE(PublicStaticVars::patternAtlasReady);
}

// Fluorescent waits for two atlases, so each of them is taken away in turn while the other stays.
INSTANTIATE_TEST_SUITE_P(Atlases, SpriteExtractionMissingAtlas,
                         testing::Values(MissingAtlas{"Traffic", "TrafficPatterns"},
                                         MissingAtlas{"Fluorescent", "FluorescentPatterns"},
                                         MissingAtlas{"Fluorescent", "FluorescentBackground"},
                                         MissingAtlas{"", "Patterns"}));

TEST_F(SpriteExtractionTest, AnAtlasArrivingAfterItsSceneHasGoneLeavesTheNextSceneWaiting) {
    SetLoadLatency(3);
    OpenIsland("Traffic");
    // One step of a latency of three leaves the load still under way when the scene is replaced.
    world_.Step();
    world_.scenes().Register("MainMenu", [](Scene&) {});
    world_.scenes().LoadScene("MainMenu");
    PublicStaticVars::patternAtlasReady = false;  // as a newly opened island scene sets it
    // Five steps outlast what remains of the latency, so the late arrival falls inside this loop.
    for (int frame = 0; frame < 5; ++frame) world_.Step();
    EXPECT_FALSE(PublicStaticVars::patternAtlasReady);
}

}  // namespace
}  // namespace kivo::test
