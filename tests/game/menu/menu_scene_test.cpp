/*
 * Plays the inspection of a fresh piece from the loader to the piece's own buttons, found by name
 * and tapped on the screen. Set-up leaves the newest piece selected and its flight finished; the
 * tests then delete it, photograph it or compare button pictures, and look at files on disk as
 * well as at what is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/ui/image.h"
#include "game/finishing/pearl_properties.h"
#include "game/menu/pearl_selection.h"
#include "game/menu/photo_kept_cue.h"
#include "game/menu/spin_gallery.h"
#include "game/menu/take_screenshot.h"
#include "tests/game/menu/menu_fixture.h"

namespace kivo::test {
namespace {

// The game's own menu scene, entered as after ironing a free board: the newest of two pieces
// under inspection, driven through its own buttons.
class MenuSceneTest : public MenuFixture {
protected:
    void SetUp() override {
        // Pieces come back oldest first, so the last path is the newest. Files and flag must be
        // there before the level loads.
        newest_ = WritePieces(2).back();
        PublicStaticVars::returningFromBuilder = true;
        sceneLoader_->LoadLevel(kMainMenuScene);
        StepUntilOverlayGone();
        ASSERT_NE(selection_->curSelection, nullptr);
        world_.StepSeconds(PearlSelection::kFlightSeconds + 0.5);
    }

    // Declaring this name hides the fixture's Shown for object references, so the tests here can
    // ask by name only.
    bool Shown(std::string_view name) const { return Named(name)->activeInHierarchy(); }

    std::string newest_;
};

TEST_F(MenuSceneTest, TheNewPieceIsDeletedThroughTheConfirmationOnceItIsBack) {
    EXPECT_EQ(selection_->curSelection->GetComponent<PearlProperties>()->GetFilePath(), newest_);
    TapUi("DeleteButton");
    world_.StepSeconds(0.5);
    TapUi("DeleteConfirmButton");
    EXPECT_FALSE(selection_->CanClose()) << "the delete ran";

    // The file goes when the piece is back, about 1.5 s after the confirmation: still there at 1.4
    // s, gone at 1.55 s.
    world_.StepSeconds(1.4);
    EXPECT_TRUE(FileExists(newest_));
    world_.StepSeconds(0.15);
    EXPECT_FALSE(FileExists(newest_));
    EXPECT_FALSE(spin_->inputLock);
    EXPECT_TRUE(Shown("CloseGalleryButton"));
}

TEST_F(MenuSceneTest, APhotoLeavesTheControlsOutAndReachesTheAlbum) {
    const TakeScreenshot& photo = *FindObjectOfType<TakeScreenshot>();
    TapUi("PhotoButton");
    // Stops on the frame the file appears, when the controls must still be hidden; they return
    // once the photo is done.
    StepUntil([&] { return FileExists(photo.PhotoFile()); }, 2.0);
    for (const char* control : {"PhotoButton", "CloseInspectionButton", "MuteButton"}) {
        EXPECT_FALSE(Shown(control)) << control << " in the photo";
    }
    EXPECT_FALSE(photo.flash->gameObject().activeInHierarchy());

    StepUntil([&] { return !photo.IsTakingPhoto(); }, 2.0);
    EXPECT_TRUE(FileExists(pictures_.path() + "/KIVO/photo.png"));
    EXPECT_TRUE(Shown("PhotoButton"));
    EXPECT_TRUE(Shown("CloseInspectionButton"));

    // Without words: the photo itself shrinks into the album icon, which then goes.
    ASSERT_TRUE(Shown("KeptPhoto"));
    ASSERT_TRUE(Shown("Album"));
    EXPECT_EQ(Named("KeptPhotoPicture")->GetComponent<Image>()->sprite()->name(), "KeptPhoto");
    const Vec3 album = Named("Album")->transform().position();
    Vec3 lastSeen = Named("KeptPhoto")->transform().position();
    const float startDistance = glm::distance(lastSeen, album);
    // The position is noted before each step, so lastSeen ends as the last place where the photo
    // was visible. From a start 500 units away it would have to end less than 50 from the album.
    while (Shown("KeptPhoto")) {
        lastSeen = Named("KeptPhoto")->transform().position();
        world_.Step();
    }
    EXPECT_LT(glm::distance(lastSeen, album), startDistance * 0.1f) << "it ends in the album";
    world_.StepSeconds(PhotoKeptCue::kTotalSeconds);
    EXPECT_FALSE(Shown("Album"));
}

// The inspection's close button is the gallery's, in its place; the delete button is one bin.
TEST_F(MenuSceneTest, TheInspectionsButtonsKeepOneLook) {
    const Image& closeInspection = *Named("CloseInspectionButton")->GetComponent<Image>();
    EXPECT_EQ(closeInspection.sprite()->name(), "button_gallery_close");
    EXPECT_EQ(Named("CloseInspectionButton")->transform().position(), Named("CloseGalleryButton")->transform().position());
    const Image& deleteButton = *Named("DeleteButton")->GetComponent<Image>();
    EXPECT_EQ(deleteButton.sprite()->name(), "button_delete_all");
    TapUi("DeleteButton");
    EXPECT_EQ(deleteButton.sprite()->name(), "button_delete_all_open") << "still the bin, opened";
}

}  // namespace
}  // namespace kivo::test
