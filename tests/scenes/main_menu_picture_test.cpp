#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/asset_loader.h"
#include "engine/core/world.h"
#include "engine/device/screen.h"
#include "engine/io/date_time.h"
#include "engine/io/paths.h"
#include "engine/render/gl/offscreen_render_backend.h"
#include "engine/render/render_system.h"
#include "game/menu/main_menu_controller.h"
#include "game/scene_flow/loading_screen.h"
#include "game/scene_flow/scene_loader.h"
#include "scenes/kept_objects.h"
#include "scenes/main_menu.h"
#include "tests/engine/io/temporary_folder.h"
#include "tests/engine/render/gl/golden_image.h"
#include "tests/game/frame/context_reset.h"

namespace kivo {
namespace {

// The menu world as the player first sees it, drawn by the GL back-end over the built content
// on a day in June (summer), once the entry's zoom on the islands and the rings' intro are over.
class MainMenuPictureTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 300;

    MainMenuPictureTest() {
        test::ResetPublicStaticVars();
        Screen::SetSize(kWidth, kHeight);
        SetNowSource([] { return DateTime{2026, 6, 15, 10, 0, 0, 0}; });
        SetPersistentDataPath(data_.path());
        SetStreamingAssetsPath(std::string(KIVO_CONTENT_DIR) + "/StreamingAssets");
        EXPECT_TRUE(world_.Service<AssetLoader>().catalog().LoadFile(std::string(KIVO_CONTENT_DIR) + "/catalog.json").Ok());
        std::string error;
        auto backend = MakeOffscreenGlRenderBackend(GlApi::DesktopCore, error);
        ready_ = backend != nullptr;
        if (ready_) world_.Service<RenderSystem>().SetBackend(std::move(backend));
        // As headless runs do: only the captured frame is drawn.
        world_.Service<RenderSystem>().SetDrawOnlyWhenCaptured(true);
        world_.scenes().Register(kMainMenuScene, BuildMainMenuScene);
        LoadingScreen::LoadingComplete.Add(this, [this] { ++completions_; });
    }
    ~MainMenuPictureTest() override {
        LoadingScreen::LoadingComplete.Remove(this);
        SetNowSource({});
        SetPersistentDataPath({});
        SetStreamingAssetsPath({});
        test::ResetPublicStaticVars();
    }

    std::shared_ptr<Texture> MenuAfterItsEntry() {
        EnsureKeptObjects(world_.scenes().keptScene());
        SceneLoader::Instance()->LoadLevel(kMainMenuScene);
        for (int frame = 0; frame < 60 * 10 && completions_ == 0; ++frame) world_.Step();
        EXPECT_EQ(completions_, 1) << "the loading screen left";
        // The zoom, then the rings sliding in one after another.
        world_.StepSeconds(MainMenuController::kSwitchSeconds + 1.5);
        return world_.Service<RenderSystem>().CaptureScreenshotAsTexture();
    }

    TemporaryFolder data_;
    World world_;
    bool ready_ = false;
    int completions_ = 0;
};

TEST_F(MainMenuPictureTest, TheMenuWorldLooksAsItDid) {
    if (!ready_) GTEST_SKIP() << "no offscreen OpenGL here";
    const std::shared_ptr<Texture> picture = MenuAfterItsEntry();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(MatchesGolden(*picture, std::string(KIVO_SOURCE_DIR) + "/tests/scenes/golden/main_menu.png",
                              GoldenTolerance{4, 0.005}));
}

}  // namespace
}  // namespace kivo
