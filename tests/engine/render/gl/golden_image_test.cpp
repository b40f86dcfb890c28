/*
 * Tests the golden image comparison on a plain 10 x 10 picture whose golden copy the fixture
 * writes to a temporary folder before each test. The tests then alter the picture in memory, or
 * the environment, and look at the verdict, the message and the files left behind.
 */
#include "tests/engine/render/gl/golden_image.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/io/png.h"
#include "tests/engine/io/scoped_environment.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

class GoldenImageTest : public ::testing::Test {
protected:
    GoldenImageTest() : evidence("KIVO_GOLDEN_OUT", folder.path().c_str()) {
        picture.Resize(10, 10);
        std::fill(picture.pixels().begin(), picture.pixels().end(), Color32{100, 150, 200, 255});
        EXPECT_TRUE(WritePngFile(golden, 10, 10, picture.pixels()).Ok());
    }

    // Members are initialised in this order, and both evidence and golden are built from folder,
    // so folder has to stay first.
    TemporaryFolder folder;
    ScopedEnvironment evidence;
    std::string golden = folder / "scene.png";
    Texture picture;
};

TEST_F(GoldenImageTest, APictureWithinTheToleranceMatches) {
    // Two channels are off by exactly 3, which still passes, as only a larger difference makes a
    // pixel stray.
    picture.SetPixel(3, 3, Color32{103, 147, 200, 255});
    EXPECT_TRUE(MatchesGolden(picture, golden, GoldenTolerance{3, 0.0}));
    // One stray pixel in a hundred is allowed when the share says so.
    picture.SetPixel(4, 4, Color32{0, 0, 0, 255});
    EXPECT_TRUE(MatchesGolden(picture, golden, GoldenTolerance{3, 0.01}));
}

TEST_F(GoldenImageTest, AStrayPictureFailsSayingWhereAndLeavesItsEvidence) {
    // Pixel (7, 2) has index 2 * 10 + 7 = 27, from which the message works the position back out.
    picture.SetPixel(7, 2, Color32{100, 150, 250, 255});
    const ::testing::AssertionResult result = MatchesGolden(picture, golden, GoldenTolerance{3, 0.0});
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("1 of 100 pixels differ"), std::string::npos) << result.message();
    EXPECT_NE(std::string(result.message()).find("the most by 50 at (7, 2)"), std::string::npos) << result.message();
    EXPECT_TRUE(std::filesystem::exists(folder / "scene.actual.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "scene.diff.png"));
}

TEST_F(GoldenImageTest, ADifferentSizeOrAMissingGoldenFails) {
    // One row more than the golden image, so the size check fails before pixels are compared.
    picture.Resize(10, 11);
    EXPECT_FALSE(MatchesGolden(picture, golden));
    EXPECT_FALSE(MatchesGolden(picture, folder / "none.png"));
}

TEST_F(GoldenImageTest, AnUpdateRunWritesTheGolden) {
    ScopedEnvironment update("KIVO_UPDATE_GOLDEN", "1");
    picture.SetPixel(0, 0, Color32{1, 2, 3, 4});
    EXPECT_TRUE(MatchesGolden(picture, golden));
    // Reading the file back shows that it was overwritten, with colour kept even under an alpha of
    // 4.
    EXPECT_EQ(ReadPngFile(golden).value.pixels, picture.pixels());
}

}  // namespace
}  // namespace kivo
