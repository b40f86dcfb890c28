/*
 * Checks the reading of an island's pack list, the rule for which patterns start unlocked, and the
 * split of a pattern's name into board and time stamp. One good list serves the reading and
 * unlocking tests. Faulty lists run through a parameterised test, one case each, and must give the
 * exact message.
 */
#include "tools/patterns/pack_list.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

// The first pack has two coloured patterns and then a grey one; the second is all grey. That
// difference is what the unlocking test uses.
constexpr const char* kTwoPacks = R"(# Two packs
pack Pack01  # a car
  firkant_03_01_2016_09_00_00 motif car
  stor_firkant_03_01_2016_09_01_00 motif car scale 2 recolour red blue outline black
  grey stor_firkant_03_01_2016_09_02_00 motif car scale 2 frame 2 light_grey
pack Pack02
  grey rund_03_01_2016_09_03_00 flower 5 6 yellow pink
  grey rund_03_01_2016_09_04_00 flower 5 8 yellow pink fill white
  grey stor_firkant_03_01_2016_09_05_00 mosaic 7 2 red none mono green
)";

TEST(PackListTest, ReadsPacksWithTheirPatternsInOrder) {
    const auto list = ParsePackList("Traffic", kTwoPacks);
    ASSERT_TRUE(list.Ok()) << list.error;
    EXPECT_EQ(list.value.island, "Traffic");
    ASSERT_EQ(list.value.packs.size(), 2u);
    EXPECT_EQ(list.value.packs[1].name, "Pack02");

    const PatternRecipe& second = list.value.packs[0].patterns[1];
    EXPECT_EQ(second.name, "stor_firkant_03_01_2016_09_01_00");
    EXPECT_FALSE(second.greyScale);
    // The design ends at the first option word, so "scale 2 recolour red blue outline black" goes
    // into fields of its own.
    EXPECT_EQ(second.design, (std::vector<std::string>{"motif", "car"}));
    EXPECT_EQ(second.scale, 2);
    ASSERT_EQ(second.recolours.size(), 1u);
    EXPECT_EQ(second.recolours[0], (std::pair<std::string, std::string>{"red", "blue"}));
    EXPECT_EQ(second.outline, "black");
    // Lines count from 1 and include the opening remark: remark 1, pack 2, first pattern 3, this
    // one 4.
    EXPECT_EQ(second.line, 4u);

    const PatternRecipe& third = list.value.packs[0].patterns[2];
    EXPECT_TRUE(third.greyScale);
    EXPECT_EQ(third.frame, "light_grey");
    EXPECT_EQ(third.frameWidth, 2);
    EXPECT_EQ(list.value.packs[1].patterns[2].mono, "green");
    // "none" belongs to the mosaic's colours and stays in the design, while "mono" starts an
    // option.
    EXPECT_EQ(list.value.packs[1].patterns[2].design, (std::vector<std::string>{"mosaic", "7", "2", "red", "none"}));
}

TEST(PackListTest, OnlyTheFirstPatternAndThoseAfterAGreyOneStartUnlocked) {
    const auto list = ParsePackList("Traffic", kTwoPacks);
    ASSERT_TRUE(list.Ok()) << list.error;
    const PackEntry& colourPack = list.value.packs[0];
    const PackEntry& greyPack = list.value.packs[1];
    EXPECT_TRUE(StartsUnlocked(colourPack, 0));
    EXPECT_FALSE(StartsUnlocked(colourPack, 1));
    // The third pattern is grey itself, but what counts is the one before it, which is coloured,
    // so it stays locked.
    EXPECT_FALSE(StartsUnlocked(colourPack, 2));
    // Index 0 is open as the first pattern; 1 and 2 are open because the pattern before each is
    // grey.
    for (std::size_t i = 0; i < kPatternsPerPack; ++i) EXPECT_TRUE(StartsUnlocked(greyPack, i)) << i;
}

// One faulty list and the full message expected for it; the test reads it under the island name
// Circus, which starts every message.
struct BadList {
    const char* text;
    const char* error;
};

class PackListErrorTest : public testing::TestWithParam<BadList> {};

TEST_P(PackListErrorTest, NamesTheLineAndTheFault) {
    const auto list = ParsePackList("Circus", GetParam().text);
    ASSERT_FALSE(list.Ok());
    EXPECT_EQ(list.error, GetParam().error);
}

// Both lines are valid by themselves, so the only fault left is the count: 2 patterns where a pack
// needs 3.
constexpr const char* kPack =
    "pack Pack01\n  firkant_03_01_2016_09_00_00 solid red\n"
    "  firkant_03_01_2016_09_01_00 solid blue\n";

// Faults of a single line carry its number; faults of a whole pack or island name the pack or the
// file. Line faults are reported first: several lists here also have too few patterns, yet the
// message is about the line. The last case has three good lines and fails only because its final
// pattern is not grey.
INSTANTIATE_TEST_SUITE_P(
    Faults, PackListErrorTest,
    testing::Values(
        BadList{"", "Circus.packs: the island has no packs"},
        BadList{"pack Pack02\n", "Circus.packs: line 1: packs are named in island order; this one is \"pack Pack01\""},
        BadList{"  firkant_03_01_2016_09_00_00 solid red\n",
                "Circus.packs: line 1: a pattern line comes after a \"pack\" line"},
        BadList{"pack Pack01\n  firkant_13_01_2016_09_00_00 solid red\n",
                "Circus.packs: line 2: \"firkant_13_01_2016_09_00_00\" is not of the form word_MM_DD_YYYY_HH_MM_SS"},
        BadList{"pack Pack01\n  firkant_03_01_2016_09_00_00 scale 2\n",
                "Circus.packs: line 2: firkant_03_01_2016_09_00_00 has no design"},
        BadList{"pack Pack01\n  firkant_03_01_2016_09_00_00 solid red recolour red\n",
                "Circus.packs: line 2: recolour needs 2 values"},
        BadList{"pack Pack01\n  firkant_03_01_2016_09_00_00 solid red frame 0 red\n",
                "Circus.packs: line 2: frame is given once, 1 to 5 pegs wide"},
        BadList{"pack Pack01\n  firkant_03_01_2016_09_00_00 solid red\n  firkant_03_01_2016_09_00_00 solid blue\n",
                "Circus.packs: line 3: firkant_03_01_2016_09_00_00 is listed twice"},
        BadList{kPack, "Circus.packs: Pack01 has 2 patterns, not 3"},
        BadList{"pack Pack01\n  firkant_03_01_2016_09_00_00 solid red\n  firkant_03_01_2016_09_01_00 solid blue\n"
                "  firkant_03_01_2016_09_02_00 solid green\n",
                "Circus.packs: Pack01: the last pattern of a pack is a grey one"}));

TEST(PackListTest, TheBoardIsTheNameBeforeItsTimeStamp) {
    // The stamp is split off from the end, since a board name such as stor_firkant has an
    // underscore of its own. Second 60 is out of range, a month needs two digits, and an empty
    // name, a capital letter or path characters before the stamp leave no board.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"stor_firkant_09_16_2015_11_00_49", "stor_firkant"},
        {"delfin_09_16_2015_13_08_28", "delfin"},
        {"delfin_09_16_2015_13_08_60", std::nullopt},
        {"delfin_9_16_2015_13_08_28", std::nullopt},
        {"_09_16_2015_13_08_28", std::nullopt},
        {"Delfin_09_16_2015_13_08_28", std::nullopt},
        {"../delfin_09_16_2015_13_08_28", std::nullopt},
        {"09_16_2015_13_08_28", std::nullopt},
    };
    for (const auto& [name, board] : cases) EXPECT_EQ(PatternBoard(name), board) << name;
}

}  // namespace
}  // namespace kivo
