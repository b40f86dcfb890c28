#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/menu/main_menu_controller.h"
#include "scenes/main_menu.h"
#include "tests/scenes/scene_picture_fixture.h"

namespace kivo {
namespace {

// The menu world as the player first sees it, once the entry's zoom on the islands and the
// rings' intro are over.
class MainMenuPictureTest : public test::ScenePictureFixture {
protected:
    MainMenuPictureTest() : ScenePictureFixture(480, 300) { world_.scenes().Register(kMainMenuScene, BuildMainMenuScene); }

    std::shared_ptr<Texture> MenuAfterItsEntry() {
        Load(kMainMenuScene);
        // The zoom, then the rings sliding in one after another.
        world_.StepSeconds(MainMenuController::kSwitchSeconds + 1.5);
        return Capture();
    }
};

TEST_F(MainMenuPictureTest, TheMenuWorldLooksAsItDid) {
    if (!ready_) GTEST_SKIP() << "no offscreen OpenGL here";
    const std::shared_ptr<Texture> picture = MenuAfterItsEntry();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(MatchesGolden(*picture, Golden("main_menu.png"), GoldenTolerance{4, 0.005}));
}

}  // namespace
}  // namespace kivo
