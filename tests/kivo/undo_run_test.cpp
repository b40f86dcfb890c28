#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/io/png.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

constexpr const char* kIntoTheStar = R"(until scene MainMenu 20
wait 2.5
tap @stjerne
until scene Builder 20
wait 1.5
)";

// Twenty steps of every kind: taps, swipes, palette drags, deletions and a delete-all.
constexpr const char* kTwentySteps = R"(tap @Colour3
tap peg:0
tap peg:1
drag peg:40 peg:50 0.5
tap peg:2
tap @Colour6
tap peg:3
tap peg:4
tap @DeleteButton
tap peg:1
tap peg:45
tap @DeleteButton
tap peg:5
drag @Colour5 peg:60 0.5
tap peg:6
tap peg:7
tap @DeleteAllButton
wait 0.6
tap @DeleteAllConfirmButton
wait 0.6
tap @Colour3
tap peg:10
tap peg:11
drag peg:100 peg:110 0.5
tap peg:12
tap @DeleteButton
tap peg:11
tap @DeleteButton
drag @Colour6 peg:70 0.5
tap peg:13
wait 1
)";

constexpr const char* kIron = R"(tap @IronButton
wait 2
drag @Iron peg:45 1
until log "ironing ended" 10
until scene MainMenu 20
)";

std::string Repeat(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) lines += line;
    return lines;
}

// The piece a run irons, as bytes.
std::vector<std::uint8_t> IronedPiece(const TemporaryFolder& folder, const std::string& name, const std::string& steps) {
    EXPECT_TRUE(WriteAllText(folder / (name + ".txt"), steps).Ok());
    const std::string command = "cd '" + folder.path() + "' && '" + KIVO_BINARY + "' --headless --script " + name +
                                ".txt --data-dir " + name + " --size 1280x800 >" + name + ".out 2>" + name + ".err";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << ReadAllText(folder / (name + ".err")).value;
    const Result<std::vector<std::string>> pieces = ListFiles(folder / (name + "/Pearls"), "*.bytes");
    EXPECT_TRUE(pieces.Ok() && pieces.value.size() == 1u) << name;
    if (!pieces.Ok() || pieces.value.size() != 1u) return {};
    return ReadAllBytes(pieces.value[0]).value;
}

// Through the real builder: twenty steps, all undone back to the empty board (which looks as it
// did before the first), one undo too many that changes nothing, all redone; ironed, the piece
// is byte for byte the one the same steps make without undo.
TEST(UndoRunTest, TwentyStepsUndoneToTheEmptyBoardAndRedoneIronToTheSamePiece) {
    const TemporaryFolder folder;
    const std::vector<std::uint8_t> straight = IronedPiece(folder, "straight", std::string(kIntoTheStar) + kTwentySteps + kIron);
    const std::string roundTrip = std::string(kIntoTheStar) + "tap @Colour6\nwait 1\nscreenshot empty.png\n" +
                                  kTwentySteps + Repeat("tap @UndoButton\n", 21) + "wait 1\nscreenshot undone.png\n" +
                                  Repeat("tap @RedoButton\n", 21) + "wait 1\n" + kIron;
    const std::vector<std::uint8_t> undone = IronedPiece(folder, "undone", roundTrip);
    ASSERT_FALSE(straight.empty());
    EXPECT_EQ(undone, straight);

    const Result<RgbaImage> empty = ReadPngFile(folder / "empty.png");
    const Result<RgbaImage> back = ReadPngFile(folder / "undone.png");
    ASSERT_TRUE(empty.Ok() && back.Ok());
    ASSERT_EQ(empty.value.width, back.value.width);
    // The board, right of the controls (where redo is offered now, as it was not at first) and
    // left of the palette, which the drags have scrolled.
    constexpr int kControlsRight = 260;
    constexpr int kPaletteLeft = 1100;
    int differing = 0;
    for (std::size_t i = 0; i < empty.value.pixels.size(); ++i) {
        const int x = static_cast<int>(i % static_cast<std::size_t>(empty.value.width));
        if (x < kControlsRight || x >= kPaletteLeft) continue;
        if (empty.value.pixels[i] != back.value.pixels[i]) ++differing;
    }
    EXPECT_EQ(differing, 0) << "every step undone leaves the board as it was";
}

}  // namespace
}  // namespace kivo
