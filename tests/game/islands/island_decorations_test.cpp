/*
 * Builds small UI hierarchies in a World, steps it frame by frame and checks what the decoration
 * components do to positions, sizes and sprites. The hover and cloud tests watch each frame,
 * because their rules must hold all along the way and not just at the end. The picture test passes
 * the island's name through PublicStaticVars, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/frame/public_static_vars.h"
#include "game/islands/cloud_controller.h"
#include "game/islands/hover_islands.h"
#include "game/islands/island_name_controlled_image.h"
#include "game/islands/parallax_scroll_rect.h"

namespace kivo {
namespace {

class IslandDecorationsTest : public ::testing::Test {
protected:
    IslandDecorationsTest() { PublicStaticVars::Reset(); }
    ~IslandDecorationsTest() override { PublicStaticVars::Reset(); }

    // The RectTransform is handed over at creation, which is what makes the cast below valid. Size
    // and position are set before the caller adds a component, so a component such as HoverIslands
    // finds its base already in place.
    RectTransform& Rect(const std::string& name, Transform* parent, Vec2 size, Vec2 position = Vec2(0.0f)) {
        GameObject* object = world_.CreateGameObject(*world_.scenes().activeScene(), name, std::make_unique<RectTransform>(), parent);
        auto& rect = static_cast<RectTransform&>(object->transform());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // The rect spans the whole texture, so the sprite is exactly as high as the number passed in.
    static std::shared_ptr<Sprite> SpriteOfHeight(const std::string& name, int height) {
        auto texture = std::make_shared<Texture>(4, height);
        return std::make_shared<Sprite>(name, std::make_shared<SpriteTexture>(texture),
                                        SpriteRect{0.0f, 0.0f, 4.0f, static_cast<float>(height)});
    }

    World world_;
};

TEST_F(IslandDecorationsTest, AHoverStaysWithinHalfItsHeightScaleAboutItsBase) {
    RectTransform& islet = Rect("Islet", nullptr, Vec2(50.0f), {30.0f, 100.0f});
    // Half of 15 is 7.5, so around a base of 100 the islet may move between 92.5 and 107.5.
    islet.gameObject().AddComponent<HoverIslands>()->heightScale = 15.0f;
    float lowest = 100.0f;
    float highest = 100.0f;
    for (int frame = 0; frame < 1200; ++frame) {
        world_.Step();
        lowest = std::min(lowest, islet.anchoredPosition().y);
        highest = std::max(highest, islet.anchoredPosition().y);
        EXPECT_FLOAT_EQ(islet.anchoredPosition().x, 30.0f);
    }
    EXPECT_GE(lowest, 100.0f - 7.5f);
    EXPECT_LE(highest, 100.0f + 7.5f);
    EXPECT_GT(highest - lowest, 1.0f);  // it does move
}

// Deactivated it goes back to its base; activated again it starts from there, without a jump.
TEST_F(IslandDecorationsTest, AHoverRestartsFromItsBaseWhenActivatedAgain) {
    RectTransform& islet = Rect("Islet", nullptr, Vec2(50.0f), {0.0f, 100.0f});
    auto* hover = islet.gameObject().AddComponent<HoverIslands>();
    world_.StepSeconds(2.3);
    islet.gameObject().SetActive(false);
    EXPECT_EQ(islet.anchoredPosition(), Vec2(0.0f, 100.0f));
    // Time passes while the islet is off. A hover that kept its phase running meanwhile would show
    // up as a jump in the check after reactivation.
    world_.StepSeconds(1.0);
    islet.gameObject().SetActive(true);
    EXPECT_EQ(islet.anchoredPosition(), Vec2(0.0f, 100.0f));
    world_.StepFrames(3);
    // The base must still be the first position. Were it taken again from a displaced islet, it
    // would drift with every reactivation.
    EXPECT_EQ(hover->anchorPosition, Vec2(0.0f, 100.0f));
    EXPECT_NEAR(islet.anchoredPosition().y, 100.0f, 7.5f);
}

// A cloud wider than its container wraps only once its right edge has left on the left, and
// comes back just beyond the right edge at its own height.
TEST_F(IslandDecorationsTest, ACloudWrapsOnlyAfterItsRightEdgeHasLeftTheContainer) {
    RectTransform& sky = Rect("Clouds", nullptr, {400.0f, 300.0f});
    sky.gameObject().AddComponent<CloudController>()->speed = 60.0f;  // one unit a frame
    // Around their centres the container reaches from -200 to 200 and the cloud 300 to either
    // side, so its right edge is x + 300. From x = 0 it has to pass x = -500 before it may wrap,
    // about 500 frames at one unit each, which the 800 frames of the loop cover.
    RectTransform& cloud = Rect("Cloud", &sky, {600.0f, 80.0f}, {0.0f, 40.0f});
    float previous = cloud.localPosition().x;
    for (int frame = 0; frame < 800; ++frame) {
        world_.Step();
        const float x = cloud.localPosition().x;
        // The cloud drifts left, so a rise in x can only be the wrap, and previous is its last
        // place before it. There the right edge must be within one frame's step of -200; the extra
        // 0.01 allows for rounding. The new x of 500 puts the left edge exactly on the container's
        // right edge.
        if (x > previous) {
            EXPECT_LT(previous + 300.0f, -200.0f + 1.01f);
            EXPECT_GE(previous + 300.0f, -200.0f - 1.01f);
            EXPECT_FLOAT_EQ(x, 200.0f + 300.0f);
            EXPECT_FLOAT_EQ(cloud.localPosition().y, 40.0f);
            return;
        }
        EXPECT_GE(x + 300.0f, -200.0f);
        previous = x;
    }
    ADD_FAILURE() << "the cloud never wrapped";
}

// takesRelation expects the first relation's sprite instead of the picture's own; tallRect expects
// the size 0 by 405 instead of the untouched 200 by 300.
struct PictureCase {
    std::string island;
    int spriteHeight;
    bool takesRelation;
    bool tallRect;
};

class IslandPictureTest : public IslandDecorationsTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(IslandPictureTest, TheFirstMatchingRelationDressesThePictureAndATallOneTakesATallRect) {
    PublicStaticVars::island = GetParam().island;
    RectTransform& rect = Rect("Hills", nullptr, {200.0f, 300.0f});
    auto* image = rect.gameObject().AddComponent<Image>();
    const auto own = SpriteOfHeight("Own", 300);
    image->SetSprite(own);
    const auto dressed = SpriteOfHeight("Dressed", GetParam().spriteHeight);
    auto* picture = rect.gameObject().AddComponent<IslandNameControlledImage>();
    // "Cloud" is in both relations, so its case shows that the earlier entry wins over the later
    // one.
    picture->islandNamesAndRelatedImages = {{dressed, {"Christmas", "Cloud"}},
                                            {SpriteOfHeight("Later", 500), {"Cloud"}}};
    world_.Step();
    EXPECT_EQ(image->sprite(), GetParam().takesRelation ? dressed : own);
    EXPECT_EQ(rect.sizeDelta(), GetParam().tallRect ? Vec2(0.0f, 405.0f) : Vec2(200.0f, 300.0f));
}

// Heights 333 and 334 pin the limit from both sides: only the higher one changes the rect. The
// last two cases match no relation, one of them just by its lower-case letter, and the 334 of the
// unused sprite must then leave the rect alone.
INSTANTIATE_TEST_SUITE_P(Heights, IslandPictureTest,
                         ::testing::Values(PictureCase{"Christmas", 334, true, true},
                                           PictureCase{"Christmas", 333, true, false},
                                           PictureCase{"Cloud", 333, true, false},
                                           PictureCase{"christmas", 334, false, false},
                                           PictureCase{"Traffic", 334, false, false}));

// The layer's master is the "ScrollRect" beside its parent; it follows at a quarter.
TEST_F(IslandDecorationsTest, AParallaxLayerFollowsTheIslandScrollViewAtAFraction) {
    RectTransform& holder = Rect("IslandView", nullptr, {400.0f, 300.0f});
    RectTransform& masterView = Rect("ScrollRect", &holder, {400.0f, 300.0f});
    auto* master = masterView.gameObject().AddComponent<ScrollRect>();
    master->content = &Rect("Island", &masterView, {2000.0f, 300.0f});
    RectTransform& layers = Rect("Parallax", &holder, {400.0f, 300.0f});
    RectTransform& layerView = Rect("FarHills", &layers, {400.0f, 300.0f});
    auto* layer = layerView.gameObject().AddComponent<ScrollRect>();
    layer->content = &Rect("Hills", &layerView, {1200.0f, 300.0f});
    layerView.gameObject().AddComponent<ParallaxScrollRect>();
    world_.Step();

    // The quarter applies to the normalized position: 0.8 × 0.25 = 0.2. The contents differ in
    // width on purpose of the check: the master has 1600 units to travel and the layer 800, so a
    // quarter of the distance in units would give 320 / 800 = 0.4 and fail.
    master->SetHorizontalNormalizedPosition(0.8f);
    world_.StepFrames(2);
    EXPECT_NEAR(layer->horizontalNormalizedPosition(), 0.2f, 1e-4f);
}

}  // namespace
}  // namespace kivo
