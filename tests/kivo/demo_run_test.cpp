#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/io/png.h"
#include "kivo/demo_script.h"
#include "tests/engine/io/temporary_folder.h"
#include "tests/engine/render/gl/golden_image.h"

namespace kivo {
namespace {

// `kivo --headless --demo DIR` on a small screen in summer, so that its pictures hold still:
// every step leaves its screenshot, and three of them are compared with golden images.
class DemoRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TemporaryFolder();
        const std::string command = std::string("'") + KIVO_BINARY + "' --headless --demo '" + (*folder_ / "shots") +
                                    "' --content '" + KIVO_CONTENT_DIR + "' --size 320x200 --date 2024-07-01 >'" +
                                    (*folder_ / "out") + "' 2>'" + (*folder_ / "err") + "'";
        status_ = WEXITSTATUS(std::system(command.c_str()));
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    static std::string Shot(const std::string& name) { return *folder_ / ("shots/" + name); }
    static std::string Err() { return ReadAllText(*folder_ / "err").value; }

    static inline TemporaryFolder* folder_ = nullptr;
    static inline int status_ = -1;
};

TEST_F(DemoRunTest, PlaysTheFreeBoardLoopInADataFolderOfItsOwn) {
    ASSERT_EQ(status_, 0) << Err();
    for (const char* name : kDemoScreenshots) {
        const Result<RgbaImage> shot = ReadPngFile(Shot(name));
        ASSERT_TRUE(shot.Ok()) << name << ": " << shot.error;
        EXPECT_EQ(shot.value.width, 320) << name;
    }
    EXPECT_NE(Err().find("launch mode CheatProgessWithMostStuffUnlocked with the demo"), std::string::npos) << Err();
    const auto pieces = std::filesystem::directory_iterator(*folder_ / "shots/data/Pearls");
    EXPECT_EQ(std::distance(begin(pieces), end(pieces)), 1) << "the ironed piece, in the demo's own data folder";
}

// The half-filled board, the dark look with the fluorescent beads glowing, the iron over the
// paper on the board.
TEST_F(DemoRunTest, LooksAsItDid) {
    ASSERT_EQ(status_, 0) << Err();
    for (const char* name : {"02-beads.png", "03-dark.png", "05-ironed.png"}) {
        SCOPED_TRACE(name);
        const Result<RgbaImage> shot = ReadPngFile(Shot(name));
        ASSERT_TRUE(shot.Ok()) << shot.error;
        Texture picture;
        picture.Resize(shot.value.width, shot.value.height);
        picture.pixels() = shot.value.pixels;
        EXPECT_TRUE(MatchesGolden(picture, std::string(KIVO_SOURCE_DIR) + "/tests/kivo/golden/" + name));
    }
}

}  // namespace
}  // namespace kivo
