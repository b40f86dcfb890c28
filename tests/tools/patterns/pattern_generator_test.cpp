/*
 * Generates whole patterns from recipes on a tiny board written to a temporary folder, then reads
 * the text back with the builder's own config reader. The fixture sets up what the generator
 * needs: the board file, the palette and a motif library. The tests follow one motif down to the
 * exact bead text, compare it with a plain design that does not glow, and check the error for a
 * board that has no file.
 */
#include "tools/patterns/pattern_generator.h"

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "game/builder/pattern_config.h"
#include "game/builder/position_key.h"
#include "tests/engine/io/temporary_folder.h"
#include "tools/patterns/pattern_preview.h"

namespace kivo {
namespace {

// A board of four by three pegs in the circle form, ten SVG units apart.
std::string TinyBoard() {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Columns run from 700 down to 670 and rows from 900 to 920, so the first peg of a row
            // has the largest x.
            svg += "<circle cx=\"" + std::to_string(700 - 10 * column) + "\" cy=\"" + std::to_string(900 + 10 * row) +
                   "\" r=\"3\"/>";
        }
    }
    return svg + "</svg>";
}

class PatternGeneratorTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteAllText(folder_ / "tiny.svg", TinyBoard()).Ok());
        // The palette has to be filled before the motif is parsed, because the motif's letters are
        // tied to colours by palette name.
        palette_ = BeadPalette::Parse("red 222 34 38\nglow 120 255 80 255 fluorescent\n").value;
        motifs_.emplace("dash", ParseMotif("dash", "R red\nG glow\ngrid\nRRG\n", palette_).value);
    }

    // Fields not set here keep the defaults of PatternRecipe.
    PatternRecipe Recipe(std::string name, std::vector<std::string> design) const {
        PatternRecipe recipe;
        recipe.name = std::move(name);
        recipe.design = std::move(design);
        return recipe;
    }

    TemporaryFolder folder_;
    BeadPalette palette_;
    MotifLibrary motifs_;
};

TEST_F(PatternGeneratorTest, WritesATextTheBuilderReadsOnTheBoardItsNameStartsWith) {
    PatternGenerator generator(palette_, motifs_, folder_.path());
    // The name does more than label the pattern: its part before the first underscore, tiny, picks
    // tiny.svg from the folder.
    const auto pattern = generator.Generate(Recipe("tiny_01_01_2016_10_00_00", {"motif", "dash"}));
    ASSERT_TRUE(pattern.Ok()) << pattern.error;
    const auto config = ReadPatternConfig("tiny", pattern.value.text);
    ASSERT_TRUE(config.Ok()) << config.error;
    EXPECT_EQ(config.value.pegBoardFile, "tiny.svg");
    EXPECT_EQ(config.value.usedColors, (std::vector<Color32>{{222, 34, 38, 255}, {120, 255, 80, 255}}));
    // The middle row from the left of the screen: three pegs of four, half a peg left of centre,
    // the leftmost at the largest x.
    const std::string red = "*RGBA(222, 34, 38, 255)";
    // The beads follow the last '@' and are parted by ';'. SVG units become board units by the
    // factor 0.0044, so ten units between pegs are 0.044 and x 700 is 3.08.
    EXPECT_EQ(pattern.value.text.substr(pattern.value.text.rfind('@') + 1),
              PositionKey(700 * 0.0044f, 910 * 0.0044f) + red + ";" + PositionKey(690 * 0.0044f, 910 * 0.0044f) + red +
                  ";" + PositionKey(680 * 0.0044f, 910 * 0.0044f) + "*RGBA(120, 255, 80, 255)");
    EXPECT_TRUE(pattern.value.fluorescent);
    ASSERT_TRUE(pattern.value.glow);
    EXPECT_EQ(pattern.value.preview.width, kPreviewPixels);
    EXPECT_EQ(pattern.value.summary.beads, 3u);
    EXPECT_EQ(pattern.value.summary.colours, 2u);

    const auto plain = generator.Generate(Recipe("tiny_01_01_2016_10_00_01", {"solid", "red"}));
    ASSERT_TRUE(plain.Ok()) << plain.error;
    EXPECT_FALSE(plain.value.fluorescent);
    EXPECT_FALSE(plain.value.glow);
    // The solid design covers the full board, 4 by 3 pegs. Red is not fluorescent, so no glow
    // picture is made.
    EXPECT_EQ(plain.value.summary.beads, 12u);
}

TEST_F(PatternGeneratorTest, APatternOnABoardWithoutALayoutNamesTheBoard) {
    PatternGenerator generator(palette_, motifs_, folder_.path());
    const auto pattern = generator.Generate(Recipe("hjerte_01_01_2016_10_00_00", {"solid", "red"}));
    ASSERT_FALSE(pattern.Ok());
    // Finding the text at position 0 means the error starts with it. The reason after the last
    // colon is left open.
    EXPECT_EQ(pattern.error.rfind("hjerte_01_01_2016_10_00_00: the board hjerte has no peg layout: ", 0), 0u)
        << pattern.error;
}

}  // namespace
}  // namespace kivo
