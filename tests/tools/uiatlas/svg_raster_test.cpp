/*
 * Writes tiny SVG files to a temporary folder, has RasteriseLayers draw them as one image and
 * checks single pixels or the error. gtest builds a new fixture for each test, so no test sees
 * another's files.
 */
#include "tools/uiatlas/svg_raster.h"

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

class SvgRasterTest : public testing::Test {
protected:
    // Wraps the body in an svg element of the given pixel size. A failed ASSERT in here leaves
    // only this helper, not the test that called it.
    void Write(const std::string& name, const std::string& body, int width = 8, int height = 4) {
        const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                                "\" height=\"" + std::to_string(height) + "\">" + body + "</svg>";
        ASSERT_TRUE(WriteAllText(folder / name, svg).Ok());
    }
    // Pixels are stored row by row from the top; x and y must lie inside the image, as nothing
    // checks them.
    Color32 At(const RgbaImage& image, int x, int y) const {
        return image.pixels[static_cast<std::size_t>(y * image.width + x)];
    }

    TemporaryFolder folder;
};

TEST_F(SvgRasterTest, LayersAreDrawnInOrderAtTheFirstsSizeAndMoved) {
    Write("under.svg", "<rect width=\"8\" height=\"4\" fill=\"#ff0000\"/>");
    Write("over.svg", "<rect width=\"2\" height=\"2\" fill=\"#0000ff\"/>");
    // The blue square covers x 4 to 5 and y 2 to 3 after its move. Pixel (1, 1) would be blue if
    // the move were ignored, and (5, 3) is the square's last corner.
    const std::vector<SvgLayer> layers{{"under.svg", 0, 0}, {"over.svg", 4, 2}};
    const auto image = RasteriseLayers(folder.path(), layers);
    ASSERT_TRUE(image.Ok()) << image.error;
    EXPECT_EQ(image.value.width, 8);
    EXPECT_EQ(image.value.height, 4);
    EXPECT_EQ(At(image.value, 0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(image.value, 1, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(image.value, 5, 3), (Color32{0, 0, 255, 255}));
}

TEST_F(SvgRasterTest, HalfCoverKeepsItsColourUnpremultiplied) {
    Write("half.svg", "<rect width=\"8\" height=\"4\" fill=\"#40c080\" fill-opacity=\"0.5\"/>");
    const auto image = RasteriseLayers(folder.path(), std::vector<SvgLayer>{{"half.svg", 0, 0}});
    ASSERT_TRUE(image.Ok()) << image.error;
    const Color32 pixel = At(image.value, 3, 2);
    EXPECT_NEAR(pixel.a, 128, 1);
    // Premultiplied red would be about 0x20, half of 0x40, far outside the tolerance, which only
    // allows for rounding.
    EXPECT_NEAR(pixel.r, 0x40, 2);
    EXPECT_NEAR(pixel.g, 0xc0, 2);
    EXPECT_NEAR(pixel.b, 0x80, 2);
}

TEST_F(SvgRasterTest, RefusesAMissingFileAndALayerOfAnotherSize) {
    Write("small.svg", "", 8, 4);
    Write("large.svg", "", 16, 4);
    EXPECT_NE(RasteriseLayers(folder.path(), std::vector<SvgLayer>{{"gone.svg", 0, 0}}).error.find("gone.svg"),
              std::string::npos);
    // The first layer sets the sprite's size, so the second one is named as the misfit.
    EXPECT_EQ(RasteriseLayers(folder.path(), std::vector<SvgLayer>{{"small.svg", 0, 0}, {"large.svg", 0, 0}}).error,
              "large.svg is 16 x 4 pixels, the sprite 8 x 4");
}

}  // namespace
}  // namespace kivo
