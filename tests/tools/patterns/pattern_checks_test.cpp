/*
 * Tests the checks run over generated patterns: beads must sit on real pegs, a pack must grow from
 * one pattern to the next, and no two patterns may look alike. The checks answer with text, where
 * an empty result means that nothing is wrong. Small hand-made summaries and a four by four
 * lattice keep each case easy to follow.
 */
#include "tools/patterns/pattern_checks.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(KeysArePegsTest, NamesEveryBeadWithoutAPegOnItsBoard) {
    // Keys are given for firkant.svg alone, so a pattern on another board cannot be checked and
    // must be reported.
    const BoardKeys boards{{"firkant.svg", {"1,2", "1.044,2"}}};
    const std::string colour = "RGBA(1, 2, 3, 255)";
    EXPECT_TRUE(
        CheckKeysArePegs("p", "firkant.svg@" + colour + ";@1,2*" + colour + ";1.044,2*" + colour, boards).empty());
    // 1.05 is close to the peg at 1.044 but is not its key, so the bead is reported; both faulty
    // beads are listed, in the order of the text.
    EXPECT_EQ(CheckKeysArePegs(
                  "p", "firkant.svg@" + colour + ";@1,2*" + colour + ";1.05,2*" + colour + ";2,2*" + colour, boards),
              (std::vector<std::string>{"p: the bead at 1.05,2 has no peg on firkant.svg",
                                        "p: the bead at 2,2 has no peg on firkant.svg"}));
    EXPECT_EQ(CheckKeysArePegs("p", "rund.svg@" + colour + ";@1,2*" + colour, boards),
              (std::vector<std::string>{"p names the board rund.svg, which was not read"}));
    EXPECT_EQ(CheckKeysArePegs("p", "firkant.svg@", boards).size(), 1u) << "a text the builder cannot read";
}

// Sets just the fields that the growth check reports; the others keep their defaults.
PatternSummary Sized(const char* name, std::size_t beads, std::size_t colours) {
    PatternSummary summary;
    summary.name = name;
    summary.beads = beads;
    summary.colours = colours;
    return summary;
}

TEST(PackGrowthTest, EachPatternHasMoreBeadsOrColoursAndNeverFewer) {
    const PackEntry pack{"Pack03", {}};
    // From a to b the colours rise from 2 to 3 with equal beads; from b to c the beads rise from
    // 10 to 40 with equal colours. Either is enough.
    EXPECT_EQ(CheckPackGrows("Circus", pack, {Sized("a", 10, 2), Sized("b", 10, 3), Sized("c", 40, 3)}), "");
    EXPECT_EQ(CheckPackGrows("Circus", pack, {Sized("a", 10, 2), Sized("b", 10, 2), Sized("c", 40, 3)}),
              "Circus Pack03: b (10 beads, 2 colours) does not grow from a (10 beads, 2 colours)");
    // 80 more beads do not make up for losing a colour: neither number may fall.
    EXPECT_EQ(CheckPackGrows("Circus", pack, {Sized("a", 10, 3), Sized("b", 90, 2), Sized("c", 99, 3)}),
              "Circus Pack03: b (90 beads, 2 colours) does not grow from a (10 beads, 3 colours)");
}

class DistinctPatternsTest : public testing::Test {
protected:
    void SetUp() override {
        PegLayout layout;
        // Pegs run from the largest x downwards, 0.044 apart, so column 3 is at 3 - 0.132 = 2.868.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                layout.pegs.push_back({3.0f - column * 0.044f, 4.0f + row * 0.044f});
        }
        lattice_ = MakeBoardLattice("firkant", layout).value;
    }

    // Two beads side by side at the given reading-order peg, in the given colours.
    PatternSummary Pair(const char* name, std::size_t first, int left, int right, bool grey = false) const {
        PegColours colours(lattice_.pegs.size(), BeadPalette::kNone);
        colours[first] = left;
        // Both beads must be in one row of four, so first may not be 3, 7, 11 or 15; with 15 the
        // index would also pass the end.
        colours[first + 1] = right;
        PatternRecipe recipe;
        recipe.name = name;
        recipe.greyScale = grey;
        return Summarise(recipe, lattice_, colours);
    }

    BoardLattice lattice_;
};

TEST_F(DistinctPatternsTest, ThePicturesPlaceOnTheBoardDoesNotMakeItNew) {
    DistinctPatterns patterns;
    EXPECT_EQ(Pair("a", 0, 1, 2).beads, 2u);
    EXPECT_EQ(patterns.Add(Pair("a", 0, 1, 2)), "");
    // Peg 5 is one row down and one column along from peg 0, so b is the same picture moved.
    // Swapping the two colours, as c does, makes a new one.
    EXPECT_EQ(patterns.Add(Pair("b", 5, 1, 2)), "b looks like a");
    EXPECT_EQ(patterns.Add(Pair("c", 5, 2, 1)), "");
}

TEST_F(DistinctPatternsTest, GreyPatternsDifferInShapeAndMayShareOneWithAColouredPattern) {
    DistinctPatterns patterns;
    EXPECT_EQ(patterns.Add(Pair("coloured", 0, 1, 2)), "");
    EXPECT_EQ(patterns.Add(Pair("grey", 4, 1, 2, true)), "");
    // Its colours, 3 and 3, differ from the earlier grey pattern's 1 and 2, but between grey
    // patterns only the shape counts.
    EXPECT_EQ(patterns.Add(Pair("other grey", 9, 3, 3, true)), "other grey, a grey pattern, has the shape of grey");
}

}  // namespace
}  // namespace kivo
