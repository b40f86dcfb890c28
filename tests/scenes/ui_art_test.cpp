#include "scenes/ui_art.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"

namespace kivo {
namespace {

// Every name the scene builders use, against the built atlas: a misspelt name or a sprite left
// out of content/ui/ui.sprites would show a blank square in the game.
TEST(UiArtTest, EveryNamedSpriteAndEveryButtonsPressedStateIsInTheBuiltAtlas) {
    World world;
    ASSERT_TRUE(world.Service<AssetLoader>().catalog().LoadFile(std::string(KIVO_CONTENT_DIR) + "/catalog.json").Ok());
    // Begins after the catalog has loaded, so it holds only what the lookups log.
    LogCapture log;
    for (const std::string_view button :
         {UiSprites::kBack, UiSprites::kZoom, UiSprites::kLight, UiSprites::kDelete, UiSprites::kDeleteOn,
          UiSprites::kDeleteAll, UiSprites::kDeleteAllOpen, UiSprites::kIron, UiSprites::kPhoto, UiSprites::kPrint, UiSprites::kUndo, UiSprites::kRedo,
          UiSprites::kGalleryOpen, UiSprites::kGalleryClose, UiSprites::kNextPage, UiSprites::kPreviousPage,
          UiSprites::kMuteOn, UiSprites::kMuteOff, UiSprites::kConfirm, UiSprites::kCancel}) {
        // Each button needs a second sprite, its name with _pressed added, at the same 128 by 128
        // size.
        EXPECT_EQ(UiSprite(world, button)->nativeSize(), Vec2(128.0f)) << button;
        EXPECT_EQ(UiSprite(world, std::string(button) + "_pressed")->nativeSize(), Vec2(128.0f)) << button;
    }
    for (const std::string_view art :
         {UiSprites::kConfirmStrip, UiSprites::kDrawerPanel, UiSprites::kDrawerHandle, UiSprites::kSliderTrack, UiSprites::kSliderFill, UiSprites::kSliderHandle,
          UiSprites::kPadlock, UiSprites::kStar, UiSprites::kLoadingBackground, UiSprites::kLogo,
          UiSprites::kLoadingSpinner}) {
        EXPECT_TRUE(UiSprite(world, art)->isBound()) << art;
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST(UiArtTest, WithoutTheContentAPlainSpriteStandsInAndTheMissIsLoggedOnce) {
    World world;
    LogCapture log;
    const auto sprite = UiSprite(world, UiSprites::kStar);
    // Asked for a second time only to show that the miss is not logged again.
    UiSprite(world, UiSprites::kStar);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isBound());
    EXPECT_EQ(log.Count("The UI art has no sprite star; a plain one stands in"), 1);
}

}  // namespace
}  // namespace kivo
