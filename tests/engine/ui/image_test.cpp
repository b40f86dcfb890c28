/*
 * Checks an image's native size, its request for a missing atlas, its fill limits and the alpha
 * that nested groups give. Results are read straight after each call, with no world step in
 * between.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_atlas_manager.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace kivo {
namespace {

class ImageTest : public test::UiFixture {};

std::shared_ptr<Sprite> MakeSprite(float width, float height, float pixelsPerUnit) {
    auto texture = std::make_shared<SpriteTexture>("t", RgbaImage{256, 256, std::vector<Color32>(256 * 256)});
    return std::make_shared<Sprite>("s", texture, SpriteRect{0, 0, width, height}, Vec2(0.5f), pixelsPerUnit);
}

TEST_F(ImageTest, NativeSizeIsTheShownSpritesPixelsAtTheReferenceDensity) {
    Image& image = MakeImage("image", root(), {0, 0}, {10, 10});
    // Stretched anchors are set first, so SetNativeSize has to bring them together as well as find
    // the size.
    image.rectTransform()->SetAnchors({0, 0}, {1, 1});
    image.SetSprite(MakeSprite(64, 32, 100));
    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform()->rect().size(), Vec2(64, 32));
    EXPECT_EQ(image.rectTransform()->anchorMax(), image.rectTransform()->anchorMin());

    // At 50 pixels per unit the sprite counts double against the first one at 100: 64 * 100 / 50 =
    // 128 and 32 * 100 / 50 = 64. The override is measured although the first sprite is still set.
    image.SetOverrideSprite(MakeSprite(64, 32, 50));
    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform()->rect().size(), Vec2(128, 64));
}

TEST_F(ImageTest, ALateBoundSpriteAsksForItsAtlasWhenShown) {
    std::vector<std::string> asked;
    // The listener must be in place before SetSprite, because the request goes out during that
    // call.
    world.Service<SpriteAtlasManager>().atlasRequested.Add(
        this, [&](const std::string& tag, const SpriteAtlasManager::AtlasCallback&) { asked.push_back(tag); });
    Image& image = MakeImage("image", root(), {0, 0}, {10, 10});
    image.SetSprite(Sprite::LateBound("IslandArt", "boat"));
    EXPECT_EQ(asked, (std::vector<std::string>{"IslandArt"}));
}

TEST_F(ImageTest, FillAmountStaysWithinAFullTurn) {
    Image& image = MakeImage("ring", root(), {0, 0}, {10, 10});
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-0.5f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

TEST_F(ImageTest, NestedGroupAlphasMultiply) {
    RectTransform& outer = MakeRect("outer", root(), {0, 0}, {10, 10});
    outer.gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform& inner = MakeRect("inner", outer, {0, 0}, {10, 10});
    auto* group = inner.gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    EXPECT_EQ(CanvasGroup::GroupAlpha(inner), 0.25f);
    // A disabled group drops out of the product, so 0.5 * 0.5 = 0.25 becomes the outer 0.5 alone.
    group->SetEnabled(false);
    EXPECT_EQ(CanvasGroup::GroupAlpha(inner), 0.5f);
}

}  // namespace
}  // namespace kivo
