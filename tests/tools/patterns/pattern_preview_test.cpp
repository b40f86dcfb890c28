#include "tools/patterns/pattern_preview.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

constexpr float kSpacing = 0.044f;
constexpr Color32 kRed{222, 34, 38, 255};
constexpr Color32 kBlue{30, 110, 220, 255};
constexpr Color32 kBlack{25, 25, 28, 255};

const Color32& PixelAt(const RgbaImage& image, glm::dvec2 point) {
    return image.pixels[static_cast<std::size_t>(static_cast<int>(point.y) * image.width + static_cast<int>(point.x))];
}

// An "L" of three beads: the corner, one at a smaller board x and one at a larger board y.
const PreviewBead kCorner{{3.0f, 4.0f}, kRed};
const PreviewBead kSmallerX{{3.0f - kSpacing, 4.0f}, kBlue};
const PreviewBead kLargerY{{3.0f, 4.0f + kSpacing}, kBlack};
const PreviewBead kEll[] = {kCorner, kSmallerX, kLargerY};

TEST(PatternPreviewTest, DrawsTheBeadsAsTheBuilderShowsTheBoard) {
    const PreviewFrame frame(kEll, kSpacing, 0.25, 0);
    const RgbaImage image = DrawBeads(kEll, frame);
    ASSERT_EQ(image.width, kPreviewPixels);
    ASSERT_EQ(image.height, kPreviewPixels);
    const glm::dvec2 corner = frame.ToPixel(kCorner.position);
    const glm::dvec2 right = frame.ToPixel(kSmallerX.position);
    const glm::dvec2 below = frame.ToPixel(kLargerY.position);
    // The board frame is the world turned half a turn, seen by a camera with x to the right:
    // a smaller board x lies to the right on screen, a larger board y lower down.
    EXPECT_NEAR(right.x - corner.x, frame.pixelsPerSpacing(), 1e-3);
    EXPECT_NEAR(right.y, corner.y, 1e-6);
    EXPECT_NEAR(below.y - corner.y, frame.pixelsPerSpacing(), 1e-3);
    EXPECT_NEAR(below.x, corner.x, 1e-6);

    const glm::dvec2 ring(0.3 * frame.pixelsPerSpacing(), 0);
    EXPECT_EQ(PixelAt(image, corner + ring), kRed);
    EXPECT_EQ(PixelAt(image, right + ring), kBlue);
    EXPECT_EQ(PixelAt(image, below + ring), kBlack);
    EXPECT_EQ(PixelAt(image, corner).a, 0) << "the bead's hole";
    EXPECT_EQ(PixelAt(image, below + glm::dvec2(frame.pixelsPerSpacing(), 0)).a, 0) << "no bead there";
    EXPECT_EQ(image.pixels.front().a, 0);
}

TEST(PatternPreviewTest, PicturesAreCentredAndFitTheSprite) {
    std::vector<PreviewBead> row;
    for (int i = 0; i < 29; ++i) row.push_back({{3.0f - i * kSpacing, 4.0f}, kRed});
    const PreviewFrame frame(row, kSpacing, 0.25, 0);
    const glm::dvec2 first = frame.ToPixel(row.front().position);
    const glm::dvec2 last = frame.ToPixel(row.back().position);
    EXPECT_NEAR(first.x + last.x, kPreviewPixels, 1e-6);
    EXPECT_NEAR(first.y, kPreviewPixels / 2.0, 1e-6);
    EXPECT_GT(first.x, 0.0);
    EXPECT_LT(last.x, kPreviewPixels);
}

TEST(PatternPreviewTest, TheGlowIsASoftHaloInTheSameFrame) {
    const PreviewFrame frame(kEll, kSpacing, 1.5, 12);
    const PreviewBead glowing[] = {kCorner};
    const RgbaImage beads = DrawBeads(kEll, frame);
    const RgbaImage glow = DrawGlow(glowing, frame);
    const glm::dvec2 corner = frame.ToPixel(kCorner.position);
    const Color32 centre = PixelAt(glow, corner);
    EXPECT_EQ((Color32{centre.r, centre.g, centre.b, 255}), kRed);
    EXPECT_GT(centre.a, 128);
    // Beyond the bead, away from its neighbours, the halo still shines, fading.
    const glm::dvec2 outside = corner - glm::dvec2(0.8 * frame.pixelsPerSpacing(), 0);
    EXPECT_EQ(PixelAt(beads, outside).a, 0);
    EXPECT_GT(PixelAt(glow, outside).a, 0);
    EXPECT_LT(PixelAt(glow, outside).a, centre.a);
    EXPECT_EQ(PixelAt(glow, frame.ToPixel(kSmallerX.position) + glm::dvec2(frame.pixelsPerSpacing() * 2, 0)).a, 0);
}

}  // namespace
}  // namespace kivo
