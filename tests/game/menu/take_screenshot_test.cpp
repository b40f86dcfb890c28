#include "game/menu/take_screenshot.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/busy_indicator.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "tests/game/menu/menu_fixture.h"

namespace kivo::test {
namespace {

// A null back-end that keeps what the UI quads of the frame last read showed (their textures'
// names, "(plain)" for one without), as captures read it: what a photo shows of the UI.
class OverlayRecordingBackend : public NullRenderBackend {
public:
    explicit OverlayRecordingBackend(std::vector<std::string>& captured) : captured_(captured) {}
    void BeginFrame(int width, int height) override {
        drawn_.clear();
        NullRenderBackend::BeginFrame(width, height);
    }
    void DrawOverlay(const OverlayPass& pass) override {
        for (const OverlayQuad& quad : pass.quads) drawn_.push_back(quad.texture ? quad.texture->name : "(plain)");
    }
    void ReadScreen(Texture& image) override {
        captured_ = drawn_;
        NullRenderBackend::ReadScreen(image);
    }

private:
    std::vector<std::string>& captured_;
    std::vector<std::string> drawn_;
};

// Photos of the newest piece under inspection, taken straight after ironing, with the device's
// large busy indicator (which draws over everything while it runs).
class TakeScreenshotTest : public MenuFixture {
protected:
    void SetUp() override {
        world_.Service<RenderSystem>().SetBackend(std::make_unique<OverlayRecordingBackend>(captured_));
        BusyIndicator::SetStyle(BusyIndicatorStyle::Large);
        WritePieces(2);
        PublicStaticVars::returningFromBuilder = true;
        EnterMenu();
        StepSeconds(PearlSelection::kFlightSeconds + 0.6);
        ASSERT_TRUE(photoButton_->interactable);
    }
    std::string AlbumFile(const std::string& name) const { return pictures_.path() + "/KIVO/" + name; }
    bool ControlsShown() const { return Shown(inputContainer_) && Shown(&closeInspection_->gameObject()); }
    bool ControlsHidden() const { return !Shown(inputContainer_) && !Shown(&closeInspection_->gameObject()); }
    // Presses the photo button and runs until the album has the file or the photo was given up.
    void TakePhoto() {
        photoButton_->onClick.Invoke();
        StepUntil([this] { return !photo_->IsTakingPhoto(); }, 10.0);
    }

    std::vector<std::string> captured_;
};

TEST_F(TakeScreenshotTest, APhotoHidesTheControlsFlashesAndCapturesOnlyTheWorldIntoTheAlbum) {
    photoButton_->onClick.Invoke();
    const double press = world_.time();
    EXPECT_TRUE(ControlsHidden());
    EXPECT_TRUE(Shown(&flash_->gameObject()));
    EXPECT_EQ(flash_->color, (Color{1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(audio_->photo->isPlaying());

    StepTo(press, 0.25);
    EXPECT_NEAR(flash_->color.a, 1.0f, 0.02f);
    StepTo(press, 0.45);
    EXPECT_LT(flash_->color.a, 0.2f);
    EXPECT_TRUE(Shown(&flash_->gameObject()));

    const std::string file = photo_->PhotoFile();
    EXPECT_EQ(file, data_.path() + "/Photo/photo.png");
    StepUntil([&] { return FileExists(file); }, 1.0);
    EXPECT_FALSE(Shown(&flash_->gameObject()));
    EXPECT_TRUE(ControlsHidden());
    EXPECT_TRUE(BusyIndicator::isRunning());
    // Under an inspection the scene shows no other UI: the photo holds the world alone.
    EXPECT_EQ(captured_, std::vector<std::string>{}) << "no flash, no controls, no busy indicator";

    const double captured = world_.time();
    StepTo(captured, 0.2);
    EXPECT_FALSE(FileExists(AlbumFile("photo.png")));
    StepTo(captured, 0.3);
    EXPECT_TRUE(FileExists(AlbumFile("photo.png")));
    EXPECT_FALSE(BusyIndicator::isRunning());
    EXPECT_TRUE(ControlsShown());
    EXPECT_FALSE(photo_->IsTakingPhoto());
}

TEST_F(TakeScreenshotTest, ASecondPhotoDeletesTheFirstFileAndTheAlbumKeepsBoth) {
    TakePhoto();
    ASSERT_TRUE(FileExists(photo_->PhotoFile()));

    photoButton_->onClick.Invoke();
    EXPECT_FALSE(FileExists(photo_->PhotoFile())) << "deleted before the capture";
    StepUntil([this] { return !photo_->IsTakingPhoto(); }, 10.0);

    EXPECT_TRUE(FileExists(photo_->PhotoFile()));
    EXPECT_TRUE(FileExists(AlbumFile("photo.png")));
    EXPECT_TRUE(FileExists(AlbumFile("photo (2).png")));
}

// A capture that cannot be written (its folder gone after the start, or a file in its place)
// has said so: the controls come back at once, not after the 5 s a missing file is given.
TEST_F(TakeScreenshotTest, ACaptureThatCannotBeWrittenEndsTheWaitAtOnce) {
    int failures = 0;
    for (const bool fileInThePlace : {false, true}) {
        SCOPED_TRACE(fileInThePlace ? "a file in its place" : "the folder gone");
        std::filesystem::remove_all(data_.path() + "/Photo");
        if (fileInThePlace) {
            ASSERT_TRUE(WriteAllText(data_.path() + "/Photo", "not a folder").Ok());
        }
        photoButton_->onClick.Invoke();
        StepSeconds(0.5);
        EXPECT_TRUE(ControlsHidden());
        StepSeconds(0.1);
        EXPECT_FALSE(BusyIndicator::isRunning());
        EXPECT_TRUE(ControlsShown());
        EXPECT_FALSE(photo_->IsTakingPhoto());
        EXPECT_EQ(log_.Count("The photo could not be written; nothing was saved to the album"), ++failures);
        EXPECT_FALSE(std::filesystem::exists(pictures_.path() + "/KIVO"));
        std::filesystem::remove_all(data_.path() + "/Photo");
    }
}

}  // namespace
}  // namespace kivo::test
