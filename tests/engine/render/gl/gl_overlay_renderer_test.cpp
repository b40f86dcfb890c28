/*
 * Renders small UI layouts through the real GL path and reads single pixels back. Each fixture
 * test places images in pixel units on a canvas over a blue clear, renders a frame and samples
 * points chosen to lie well inside or outside each shape. Canvas positions count from the bottom
 * and picture rows from the top, so the fixture's tests read through At, which flips y. The
 * spinner test sets up its own scene and screen size and reads picture rows directly.
 */
#include "engine/render/gl/gl_overlay_renderer.h"

#include <gtest/gtest.h>

#include "engine/device/busy_indicator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tests/engine/render/gl/gl_scene.h"

namespace kivo {
namespace {

// Must match the colour SetUp gives the camera, since tests take this value to mean that nothing
// was drawn.
constexpr Color32 kClear32 = kBlue32;

// UI over a camera that clears to blue; canvas units are screen pixels, from the bottom-left.
class GlOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        KIVO_REQUIRE_GL(scene);
        scene.AddCamera("Main Camera", 0, Color{0, 0, 1, 1})->isMain = true;
        canvas = MakeCanvas("Canvas", 0);
    }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* object = scene.world.CreateGameObject(Scene(), name, std::make_unique<RectTransform>(), nullptr);
        auto* made = object->AddComponent<Canvas>();
        made->scaleMode = CanvasScaleMode::ConstantPixelSize;
        made->sortingOrder = sortingOrder;
        return made;
    }

    // An image whose bottom-left corner is at the pixel (x, y) from the screen's bottom-left.
    Image& MakeImage(const std::string& name, Transform& parent, Vec2 corner, Vec2 size, Color color) {
        GameObject* object = scene.world.CreateGameObject(Scene(), name, std::make_unique<RectTransform>(), &parent);
        // The cast is unchecked and holds because the object was created with a RectTransform just
        // above.
        auto& rect = static_cast<RectTransform&>(object->transform());
        // With both anchors and the pivot at zero, the anchored position is the offset from the
        // parent's bottom-left corner to the image's own, and the size delta is the plain size.
        rect.SetAnchors(Vec2(0), Vec2(0));
        rect.SetPivot(Vec2(0));
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(corner);
        auto* image = object->AddComponent<Image>();
        image->color = color;
        return *image;
    }

    // Falls back to the kept scene when no scene is active. Inside the fixture this method hides
    // the type of the same name, hence the qualified kivo::Scene.
    kivo::Scene& Scene() {
        kivo::Scene* active = scene.world.scenes().activeScene();
        return active != nullptr ? *active : scene.world.scenes().keptScene();
    }

    // The pixel at (x, y) from the bottom-left, as the canvas counts.
    static Color32 At(const Texture& image, int x, int y) { return image.GetPixel(x, image.height() - 1 - y); }

    // Valid only once SetUp has made the canvas.
    Transform& root() { return canvas->transform(); }

    GlScene scene;
    Canvas* canvas = nullptr;
};

TEST_F(GlOverlayTest, ImagesShowInTheirTintFadedByTheirCanvasGroups) {
    MakeImage("solid", root(), {4, 4}, {10, 10}, Color{1, 0, 0, 1});
    Image& faded = MakeImage("faded", root(), {20, 4}, {10, 10}, Color{0, 1, 0, 1});
    faded.gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeImage("half", root(), {36, 4}, {10, 10}, Color{1, 1, 1, 0.5f});
    const auto image = scene.Frame();
    EXPECT_EQ(At(*image, 8, 8), kRed32);
    const Color32 greenish = At(*image, 24, 8);
    // Half green over the blue clear leaves half of each, 127.5, so 128 give or take 1. Half white
    // over blue keeps blue full, 0.5 + 0.5, and lifts red to the same half.
    EXPECT_NEAR(greenish.g, 128, 1);
    EXPECT_NEAR(greenish.b, 128, 1);
    const Color32 pale = At(*image, 40, 8);
    EXPECT_NEAR(pale.r, 128, 1);
    EXPECT_EQ(pale.b, 255);
    EXPECT_EQ(At(*image, 2, 2), kClear32);
}

TEST_F(GlOverlayTest, ASpriteIsDrawnUprightFromItsRectangleOfTheTexture) {
    // Four 2-pixel squares; the sprite takes the right column: green over white.
    auto texture = std::make_shared<Texture>(4, 4);
    const Color32 quarters[2][2] = {{kRed32, kGreen32}, {kClear32, kWhite32}};
    for (int y = 0; y < 4; ++y) {
        // Halving the coordinates picks the quarter: x = 3, y = 1 reads quarters[0][1], green.
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, quarters[y / 2][x / 2]);
    }
    texture->MarkChanged();
    auto sprite = std::make_shared<Sprite>("column", std::make_shared<SpriteTexture>(texture), SpriteRect{2, 0, 2, 4});
    Image& picture = MakeImage("picture", root(), {10, 10}, {16, 32}, Color{1, 1, 1, 1});
    picture.SetSprite(sprite);
    const auto image = scene.Frame();
    // The picture spans y from 10 to 42 with its middle at 26, so 34 falls in the upper half and
    // 14 in the lower.
    EXPECT_EQ(At(*image, 18, 34), kGreen32);
    EXPECT_EQ(At(*image, 18, 14), kWhite32);
}

TEST_F(GlOverlayTest, ARadialFillShowsItsShareOfATurnFromItsOrigin) {
    Image& dial = MakeImage("dial", root(), {8, 8}, {32, 32}, Color{1, 1, 1, 1});
    dial.type = ImageType::Filled;
    dial.fillOrigin = FillOrigin::Top;
    dial.SetFillAmount(0.25f);
    auto image = scene.Frame();
    // The dial's centre is (24, 24), and the samples lie 8 pixels off it on both axes, in the
    // middle of a quadrant. A quarter turn clockwise from the top covers just the top right;
    // anticlockwise it covers the top left.
    EXPECT_EQ(At(*image, 32, 32), kWhite32);  // top right
    EXPECT_EQ(At(*image, 16, 32), kClear32);  // top left
    EXPECT_EQ(At(*image, 32, 16), kClear32);  // bottom right

    dial.fillClockwise = false;
    image = scene.Frame();
    EXPECT_EQ(At(*image, 16, 32), kWhite32);
    EXPECT_EQ(At(*image, 32, 32), kClear32);
}

TEST_F(GlOverlayTest, AMaskClipsWhatLiesOutsideIt) {
    // The viewport is fully transparent yet must still clip, so the mask goes by the rectangle and
    // not by what the image paints.
    Image& viewport = MakeImage("viewport", root(), {10, 10}, {20, 20}, Color{0, 0, 0, 0});
    viewport.gameObject().AddComponent<RectMask>();
    MakeImage("wide", viewport.transform(), {-10, 5}, {50, 10}, Color{1, 0, 0, 1});
    const auto image = scene.Frame();
    // The child starts 10 left of the viewport and covers x from 0 to 50, so the samples at 5 and
    // 35 lie inside it but outside the mask's 10 to 30.
    EXPECT_EQ(At(*image, 20, 20), kRed32);
    EXPECT_EQ(At(*image, 5, 20), kClear32);
    EXPECT_EQ(At(*image, 35, 20), kClear32);
}

TEST_F(GlOverlayTest, LaterSiblingsChildrenAndHigherCanvasesGoOnTop) {
    Image& back = MakeImage("back", root(), {0, 0}, {30, 30}, Color{1, 0, 0, 1});
    MakeImage("child", back.transform(), {0, 0}, {10, 10}, Color{0, 1, 0, 1});
    MakeImage("front", root(), {20, 20}, {20, 20}, Color{1, 1, 1, 1});
    Canvas* popup = MakeCanvas("Popup", 1);
    MakeImage("popup", popup->transform(), {35, 35}, {10, 10}, Color{0, 1, 0, 1});
    const auto image = scene.Frame();
    // Each sample sits where the order decides: 5 in back and its child, 25 in back and front, 38
    // in front and the popup. At 15 there is only the back image.
    EXPECT_EQ(At(*image, 5, 5), kGreen32);
    EXPECT_EQ(At(*image, 15, 15), kRed32);
    EXPECT_EQ(At(*image, 25, 25), kWhite32);
    EXPECT_EQ(At(*image, 38, 38), kGreen32);
}

TEST(GlBusyIndicatorTest, TheSpinnerShowsInTheMiddleWhileTheIndicatorRuns) {
    GlScene scene;
    KIVO_REQUIRE_GL(scene);
    Screen::SetSize(200, 160);
    scene.AddCamera("Main Camera", 0, Color{1, 1, 1, 1});
    BusyIndicator::SetStyle(BusyIndicatorStyle::Large);
    BusyIndicator::Start();
    auto image = scene.Frame();
    // The bar at twelve o'clock, halfway along it.
    const Color32 bar = image->GetPixel(100, 80 - 7);
    EXPECT_LT(bar.r, 200);
    EXPECT_EQ(image->GetPixel(100, 80), kWhite32);  // the ring's hollow centre

    BusyIndicator::Stop();
    image = scene.Frame();
    EXPECT_EQ(image->GetPixel(100, 80 - 7), kWhite32);
}

}  // namespace
}  // namespace kivo
