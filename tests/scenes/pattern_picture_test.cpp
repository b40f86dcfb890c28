#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/frame/public_static_vars.h"
#include "game/light/light_control.h"
#include "scenes/builder.h"
#include "tests/scenes/scene_picture_fixture.h"
#include "tests/scenes/ui_tap.h"

namespace kivo {
namespace {

// A built pattern as the builder shows it once its board has landed: every bead's place in its
// colour on the pattern's soft white shape, in the light and, for the night island's patterns,
// in the dark.
class PatternPictureTest : public test::ScenePictureFixture {
protected:
    PatternPictureTest() : ScenePictureFixture(640, 400) { world_.scenes().Register("Builder", BuildBuilderScene); }

    std::shared_ptr<Texture> PatternOnItsBoard(const std::string& pattern) {
        PublicStaticVars::patternFile = pattern;
        Load("Builder");
        // The board drops in and the drawer peeks out twice.
        world_.StepSeconds(3.0);
        return Capture();
    }
};

TEST_F(PatternPictureTest, TheClownInTheLightShowsEachBeadsColourOnItsPlace) {
    if (!ready_) GTEST_SKIP() << "no offscreen OpenGL here";
    const std::shared_ptr<Texture> picture = PatternOnItsBoard("sekskant_09_16_2015_13_13_50");
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(LightControl::Instance()->IsLightOn());
    EXPECT_TRUE(MatchesGolden(*picture, Golden("builder_pattern_light.png"), GoldenTolerance{4, 0.005}));

    // The open drawer: the whole palette in columns beside the board.
    ASSERT_NE(Named("DrawerHandle"), nullptr);
    test::TapMiddleOf(world_, *Named("DrawerHandle"));
    world_.StepSeconds(1.0);
    const std::shared_ptr<Texture> drawer = Capture();
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(MatchesGolden(*drawer, Golden("builder_drawer_open.png"), GoldenTolerance{4, 0.005}));
}

TEST_F(PatternPictureTest, TheGlowingStarInTheDarkShowsEachBeadsColourOnItsPlace) {
    if (!ready_) GTEST_SKIP() << "no offscreen OpenGL here";
    const std::shared_ptr<Texture> picture = PatternOnItsBoard("firkant_10_03_2016_09_02_17");
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(LightControl::Instance()->IsLightOn()) << "a fluorescent pattern opens in the dark";
    EXPECT_TRUE(MatchesGolden(*picture, Golden("builder_pattern_dark.png"), GoldenTolerance{4, 0.005}));
}

}  // namespace
}  // namespace kivo
