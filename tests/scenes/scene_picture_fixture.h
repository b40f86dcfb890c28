#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/asset_loader.h"
#include "engine/core/world.h"
#include "engine/device/screen.h"
#include "engine/io/date_time.h"
#include "engine/io/paths.h"
#include "engine/render/gl/offscreen_render_backend.h"
#include "engine/render/render_system.h"
#include "game/frame/public_static_vars.h"
#include "game/scene_flow/loading_screen.h"
#include "game/scene_flow/scene_loader.h"
#include "scenes/kept_objects.h"
#include "tests/engine/io/temporary_folder.h"
#include "tests/engine/render/gl/golden_image.h"

namespace kivo::test {

// A real scene over the built content, drawn by the GL back-end on a screen of the given size
// on a day in June (summer), and compared with its golden images in tests/scenes/golden/.
class ScenePictureFixture : public ::testing::Test {
protected:
    ScenePictureFixture(int width, int height) {
        PublicStaticVars::Reset();
        Screen::SetSize(width, height);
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
        LoadingScreen::LoadingComplete.Add(this, [this] { ++completions_; });
    }
    ~ScenePictureFixture() override {
        LoadingScreen::LoadingComplete.Remove(this);
        SetNowSource({});
        SetPersistentDataPath({});
        SetStreamingAssetsPath({});
        PublicStaticVars::Reset();
        Screen::SetSize(1280, 800);
    }

    // Loads the scene through the scene loader and steps until its loading screen has gone.
    void Load(const std::string& scene) {
        EnsureKeptObjects(world_.scenes().keptScene());
        const int before = completions_;
        SceneLoader::Instance()->LoadLevel(scene);
        for (int frame = 0; frame < 60 * 10 && completions_ == before; ++frame) world_.Step();
        EXPECT_EQ(completions_, before + 1) << "the loading screen left";
    }

    GameObject* Named(const std::string& name) const {
        for (const auto& object : world_.objects()) {
            if (object != nullptr && object->name() == name && object->activeInHierarchy()) return object.get();
        }
        return nullptr;
    }

    std::shared_ptr<Texture> Capture() { return world_.Service<RenderSystem>().CaptureScreenshotAsTexture(); }

    static std::string Golden(const std::string& name) {
        return std::string(KIVO_SOURCE_DIR) + "/tests/scenes/golden/" + name;
    }

    TemporaryFolder data_;
    World world_;
    bool ready_ = false;
    int completions_ = 0;
};

}  // namespace kivo::test
