/*
 * Checks the two small text formats behind the bead pictures: a palette of named colours, and a
 * motif whose legend ties characters to those colours. Grid cells hold palette indices, so the
 * order of the palette's lines decides the numbers the motif tests expect. Refused texts are
 * compared with their whole message, including the line number.
 */
#include "tools/patterns/motif.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

BeadPalette TestPalette() {
    // Red leaves out the alpha channel and black gives it, so both forms are read; red, black and
    // glow get the indices 0, 1 and 2.
    auto palette = BeadPalette::Parse("red 222 34 38\nblack 25 25 28 255\nglow 120 255 80 255 fluorescent\n");
    EXPECT_TRUE(palette.Ok()) << palette.error;
    return palette.value;
}

TEST(BeadPaletteTest, KeepsTheOrderAndMarksFluorescentColours) {
    const BeadPalette palette = TestPalette();
    ASSERT_EQ(palette.size(), 3);
    EXPECT_EQ(palette.Find("black"), 1);
    // A name that is not in the palette gives kNone, the same value an empty grid cell has.
    EXPECT_EQ(palette.Find("white"), BeadPalette::kNone);
    EXPECT_EQ(palette[0].color, (Color32{222, 34, 38, 255}));
    EXPECT_FALSE(palette[1].fluorescent);
    EXPECT_TRUE(palette[2].fluorescent);
}

TEST(BeadPaletteTest, RefusesWhatTheBuildersPaletteCouldNotOffer) {
    // Each text breaks one rule; 256, for example, is the first number beyond a channel's range.
    const std::pair<const char*, const char*> cases[] = {
        {"red 222 34\n", "palette line 1: a colour is a name, three or four channels and maybe \"fluorescent\""},
        {"red 222 34 256\n", "palette line 1: \"256\" is not a channel 0…255"},
        {"red 1 2 3\nred 4 5 6\n", "palette line 2: red is named twice"},
        {"red 1 2 3\nscarlet 1 2 3\n",
         "palette line 2: scarlet has the value of red: the builder's palette needs every colour once"},
        {"# nothing\n", "the palette has no colours"},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(BeadPalette::Parse(text).error, error) << text;
}

TEST(MotifTest, ReadsTheGridRowByRowWithItsLegend) {
    // K is black, index 1, and R is red, index 0. At takes the column first: At(2, 0) is the last
    // R of the top row, and At(1, 1) is a dot, which means no bead.
    const auto motif = ParseMotif("flag", "R red\nK black  # the pole\ngrid\nKRR\nK..\n", TestPalette());
    ASSERT_TRUE(motif.Ok()) << motif.error;
    EXPECT_EQ(motif.value.width, 3);
    EXPECT_EQ(motif.value.height, 2);
    EXPECT_EQ(motif.value.At(0, 0), 1);
    EXPECT_EQ(motif.value.At(2, 0), 0);
    EXPECT_EQ(motif.value.At(1, 1), BeadPalette::kNone);
}

TEST(MotifTest, RefusesGridsThatCannotBePlaced) {
    const std::pair<const char*, const char*> cases[] = {
        {"R scarlet\ngrid\nR\n", "m.motif line 1: \"scarlet\" is not a palette colour"},
        {"R red\nR black\ngrid\nR\n", "m.motif line 2: 'R' is in the legend twice"},
        {"RR red\ngrid\nR\n", "m.motif line 1: a legend line is one character and a colour, before \"grid\""},
        {"R red\ngrid\nRX\n", "m.motif line 3: 'X' is not in the legend"},
        {"R red\ngrid\nRR\nR\n", "m.motif line 4: every row has the width of the first, 2"},
        {"R red\ngrid\nR.\nR.\n", "m.motif: an empty border row or column would put the motif off centre"},
        {"R red\n", "m.motif: the motif has no grid"},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(ParseMotif("m", text, TestPalette()).error, error) << text;
}

}  // namespace
}  // namespace kivo
