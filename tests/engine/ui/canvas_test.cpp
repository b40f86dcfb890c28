/*
 * Checks how a canvas derives its scale factor from the screen size and how its rectangle and
 * children follow. Tests set the screen size or scaling fields, then bring the canvas up to date
 * through UpdateGeometry, ForceUpdateCanvases or a world step before reading results. Sizes in
 * canvas units times the scale factor give screen pixels.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace kivo {
namespace {

// Screen size in pixels, the blend between the width ratio (0) and the height ratio (1), and the
// scale that must result.
struct ScaleCase {
    int width;
    int height;
    float match;
    float expectedScale;
};

class CanvasScaling : public test::UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaling, BlendsWidthAndHeightRatiosToTheReferenceResolution) {
    const ScaleCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    canvas->referenceResolution = {1024, 768};
    canvas->matchWidthOrHeight = c.match;
    canvas->UpdateGeometry();

    EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-4f);
    const Rect rect = root().rect();
    // Whatever the blend, the canvas must cover the screen exactly. At 2400 by 1080 with match 1
    // the scale is 1.40625, so the canvas is 768 high and about 1706.7 wide.
    EXPECT_NEAR(rect.width * canvas->scaleFactor(), static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(rect.height * canvas->scaleFactor(), static_cast<float>(c.height), 1e-2f);
}

// In the last case the ratios are 2.34375 and 1.40625, giving about 1.815; a plain average would
// give 1.875 and fail the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(ScaleCase{1024, 768, 1.0f, 1.0f}, ScaleCase{2048, 1536, 0.5f, 2.0f},
                      // A wide phone: height decides, the canvas gets wider.
                      ScaleCase{2400, 1080, 1.0f, 1080.0f / 768.0f}, ScaleCase{2400, 1080, 0.0f, 2400.0f / 1024.0f},
                      // Halfway in logarithmic space: the geometric mean of the ratios.
                      ScaleCase{2400, 1080, 0.5f, std::sqrt(2400.0f / 1024.0f * 1080.0f / 768.0f)}));

class CanvasTest : public test::UiFixture {};

TEST_F(CanvasTest, CanvasUnitsMapOntoScreenPixelsFromTheBottomLeft) {
    Screen::SetSize(2048, 1536);
    world.Step();
    ASSERT_NEAR(canvas->scaleFactor(), 2.0f, 1e-5f);
    RectTransform& corner = MakeRect("corner", root(), {0, 0}, {100, 50});
    // Anchors and pivot both at the top right pin that corner to the screen's corner, and scale 2
    // turns 100 by 50 units into 200 by 100 pixels.
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    corner.SetAnchoredPosition({0, 0});
    const auto corners = corner.GetWorldCorners();
    EXPECT_LT(glm::length(Vec2(corners[2]) - Vec2(2048, 1536)), 1e-2f);
    EXPECT_LT(glm::length(Vec2(corners[0]) - Vec2(2048 - 200, 1536 - 100)), 1e-2f);
}

TEST_F(CanvasTest, FollowsTheScreenFromTheNextFrameAndOnForcedUpdates) {
    RectTransform& fill = MakeRect("fill", root(), {0, 0}, {0, 0});
    fill.SetAnchors({0, 0}, {1, 1});
    Screen::SetSize(800, 600);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), 600.0f / 768.0f, 1e-5f);
    EXPECT_NEAR(fill.rect().height, 768.0f, 1e-3f);
    Screen::SetSize(1536, 768);
    world.Step();
    // The width ratio is 1.5 and the height ratio 1, so a scale of 1 means height decides here.
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-5f);
    EXPECT_NEAR(fill.rect().width, 1536.0f, 1e-2f);
}

TEST_F(CanvasTest, ConstantPixelSizeUsesItsOwnFactor) {
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 1.5f;
    canvas->UpdateGeometry();
    EXPECT_EQ(canvas->scaleFactor(), 1.5f);
}

}  // namespace
}  // namespace kivo
