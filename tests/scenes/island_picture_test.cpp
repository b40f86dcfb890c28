#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/frame/public_static_vars.h"
#include "scenes/island.h"
#include "tests/scenes/scene_picture_fixture.h"
#include "tests/scenes/ui_tap.h"

namespace kivo {
namespace {

// The night island of a new player: its picture with the strip of the other islands, and the
// selection screen of its first pack, whose second and third patterns are still locked.
class IslandPictureTest : public test::ScenePictureFixture {
protected:
    IslandPictureTest() : ScenePictureFixture(640, 400) { world_.scenes().Register(kIslandScene, BuildIslandScene); }
};

TEST_F(IslandPictureTest, TheNightIslandAndItsSelectionScreenLookAsTheyDid) {
    if (!ready_) GTEST_SKIP() << "no offscreen OpenGL here";
    PublicStaticVars::island = "Fluorescent";
    Load(kIslandScene);
    world_.StepSeconds(0.5);
    const std::shared_ptr<Texture> island = Capture();
    ASSERT_NE(island, nullptr);
    // The clouds drift and the islets hover with the clock, the same in every run.
    EXPECT_TRUE(MatchesGolden(*island, Golden("island_fluorescent.png"), GoldenTolerance{4, 0.005}));

    ASSERT_NE(Named("Pack01"), nullptr);
    test::TapMiddleOf(world_, *Named("Pack01"));
    world_.StepSeconds(1.0);
    const std::shared_ptr<Texture> selection = Capture();
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(MatchesGolden(*selection, Golden("selection_fluorescent.png"), GoldenTolerance{4, 0.005}));
}

}  // namespace
}  // namespace kivo
