#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/io/files.h"
#include "game/builder/board_frame.h"
#include "game/finishing/simple_data_stream.h"
#include "game/menu/main_menu_controller.h"
#include "scenes/builder.h"
#include "scenes/main_menu.h"
#include "tests/scenes/scene_picture_fixture.h"
#include "tests/scenes/ui_tap.h"

namespace kivo {
namespace {

// Ten pieces a child made: squares of a colour with a cross of another through them, growing
// from piece to piece, each written as the ironing writes it.
void WriteTenPieces(const std::string& dataFolder) {
    constexpr Color32 kColours[] = {{222, 34, 38, 255},  {255, 214, 10, 255}, {30, 110, 220, 255}, {50, 170, 70, 255},
                                    {245, 130, 170, 255}, {255, 140, 26, 255}, {120, 60, 170, 255}, {30, 190, 190, 255},
                                    {250, 250, 247, 255}, {110, 65, 35, 255}};
    constexpr float kSpacing = 0.044f;
    const Vec2 centre = -Vec2(kBoardCentre);
    ASSERT_TRUE(CreateDirectory(dataFolder + "/Pearls").Ok());
    for (int k = 0; k < 10; ++k) {
        SimpleData piece;
        const int half = 3 + k / 2;
        for (int y = -half; y <= half; ++y) {
            for (int x = -half; x <= half; ++x) {
                const Color32 colour = x == 0 || y == 0 ? kColours[(k + 3) % 10] : kColours[k];
                piece.pos.push_back({centre.x + kSpacing * static_cast<float>(x), centre.y + kSpacing * static_cast<float>(y), 0.0f});
                piece.colors.push_back({colour.r, colour.g, colour.b, colour.a});
            }
        }
        piece.offsetX = -centre.x;
        piece.offsetY = -centre.y;
        const std::string name = "/Pearls/202401" + std::string(k < 9 ? "0" : "") + std::to_string(k + 1) + "_120000.bytes";
        ASSERT_TRUE(WriteAllBytes(dataFolder + name, WriteSimpleDataStream(piece).value).Ok());
    }
}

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

TEST_F(MainMenuPictureTest, TheGalleryOfTenPiecesLooksAsItDid) {
    if (!ready_) GTEST_SKIP() << "no offscreen OpenGL here";
    WriteTenPieces(data_.path());
    MenuAfterItsEntry();
    ASSERT_NE(Named("OpenGalleryButton"), nullptr);
    test::TapMiddleOf(world_, *Named("OpenGalleryButton"));
    world_.StepSeconds(MainMenuController::kSwitchSeconds + 0.5);
    const std::shared_ptr<Texture> picture = Capture();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(MatchesGolden(*picture, Golden("gallery_ten_pieces.png"), GoldenTolerance{4, 0.005}));
}

TEST_F(MainMenuPictureTest, TheMenuWorldLooksAsItDid) {
    if (!ready_) GTEST_SKIP() << "no offscreen OpenGL here";
    const std::shared_ptr<Texture> picture = MenuAfterItsEntry();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(MatchesGolden(*picture, Golden("main_menu.png"), GoldenTolerance{4, 0.005}));
}

}  // namespace
}  // namespace kivo
