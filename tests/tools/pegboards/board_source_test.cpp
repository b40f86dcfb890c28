/*
 * Feeds board descriptions to ParseBoardSource as text and checks either the parsed fields or the
 * exact error. One test reads a full description, and a parameterised one runs short broken texts.
 * A fault within a line is reported with its number; a setting that is absent or does not fit the
 * shape shows only once the whole text is read, so its error has no number.
 */
#include "tools/pegboards/board_source.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(BoardSourceTest, ReadsSettingsCommentsAndMask) {
    // Mixes both line endings, a comment line, a trailing comment and a blank line, none of which
    // may leak into a value. The lines after "mask" are rows, not settings.
    const auto board = ParseBoardSource("pony",
                                        "# a pony\r\n"
                                        "shape mask   # drawn below\r\n"
                                        "across 3\n"
                                        "form legacy\n"
                                        "color 10 20 30\n"
                                        "plateRot 0 0 180.5\n"
                                        "\n"
                                        "mask\n"
                                        "OO.\n"
                                        ".OO\n");
    ASSERT_TRUE(board.Ok()) << board.error;
    EXPECT_EQ(board.value.name, "pony");
    EXPECT_EQ(board.value.shape, BoardShape::Mask);
    EXPECT_EQ(board.value.across, 3);
    EXPECT_EQ(board.value.form, PegForm::LegacyPath);
    // The text gives three channels; alpha is filled in as 255.
    EXPECT_EQ(board.value.color, (Color32{10, 20, 30, 255}));
    EXPECT_EQ(board.value.plateRot, Vec3(0.0f, 0.0f, 180.5f));
    EXPECT_EQ(board.value.mask, (std::vector<std::string>{"OO.", ".OO"}));
}

struct BadSource {
    const char* text;
    const char* error;
};

class BadBoardSourceTest : public testing::TestWithParam<BadSource> {};

TEST_P(BadBoardSourceTest, NamesTheFileAndTheFault) {
    const auto board = ParseBoardSource("x", GetParam().text);
    ASSERT_FALSE(board.Ok());
    EXPECT_EQ(board.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadBoardSourceTest,
    testing::Values(
        BadSource{"shape square\nacross 3\nform circle\ncolor 1 2 3\n", "x.board: plateRot is missing"},
        BadSource{"shape oval\n", "x.board: line 1: shape is square, disc, hexagon or mask"},
        BadSource{"form circle\nform circle\n", "x.board: line 2: form is given twice"},
        BadSource{"colour 1 2 3\n", "x.board: line 1: \"colour\" with 3 values is not a board setting"},
        BadSource{"across 0\n", "x.board: line 1: across is a whole number from 1 to 101"},
        BadSource{"color 1 2 256\n", "x.board: line 1: a color channel is a whole number from 0 to 255"},
        BadSource{"plateRot 10 0 180\n", "x.board: line 1: plateRot turns the plate about z only: x and y are 0"},
        BadSource{"shape mask\nmask\nOO\nO\n", "x.board: line 4: every mask row has the width of the first"},
        BadSource{"shape mask\nmask\nOxO\n", "x.board: line 3: a mask row is one word of 'O' (a peg) and '.'"},
        BadSource{"shape mask\nacross 3\nform circle\ncolor 1 2 3\nplateRot 0 0 1\n",
                  "x.board: a mask board needs its mask rows after a line \"mask\""},
        BadSource{"shape square\nacross 3\nform circle\ncolor 1 2 3\nplateRot 0 0 1\nmask\nO\n",
                  "x.board: only a mask board has mask rows"}));

}  // namespace
}  // namespace kivo
