/*
 * Checks the text form of a pattern in both directions. ReadPatternConfig gets literal texts, good
 * and broken, and its Result gives either a config or an error message. WritePatternConfig gets a
 * board name, colours and beads; its text is compared with a literal and, in the last test, fed
 * back through the reader.
 */
#include "game/builder/pattern_config.h"

#include <gtest/gtest.h>

#include "game/builder/position_key.h"

namespace kivo {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

TEST(ReadPatternConfig, ReadsBoardColoursAndBeadsInOrder) {
    // An "@" parts the sections and a ";" the entries within one. The fourth and fifth sections
    // are dropped without an error, and the last bead needs no ";" after it. The key "5E-05,1"
    // shows that exponent notation counts as a number.
    const Result<PatternConfig> config = ReadPatternConfig(
        "Pirate_1",
        "stjerne.svg@RGBA(255, 0, 0, 255);RGBA(0, 0, 255, 255);@1.05,-0.35*RGBA(255, 0, 0, 255);"
        "2,0.5*RGBA(0, 0, 255, 255);5E-05,1*RGBA(255, 0, 0, 255)@ignored@also ignored");
    ASSERT_TRUE(config.Ok()) << config.error;
    EXPECT_EQ(config.value.pegBoardFile, "stjerne.svg");
    EXPECT_EQ(config.value.usedColors, (std::vector<Color32>{kRed, kBlue}));
    const std::vector<PatternBead> beads{{"1.05,-0.35", kRed}, {"2,0.5", kBlue}, {"5E-05,1", kRed}};
    EXPECT_EQ(config.value.beads, beads);
}

TEST(ReadPatternConfig, KeepsKeysAsWrittenAndSparesHandEditing) {
    // The byte order mark, the space and the line break around the board name are dropped, and the
    // line break after the last ";" makes no extra bead.
    const Result<PatternConfig> config =
        ReadPatternConfig("p", "\xEF\xBB\xBF stjerne.svg\n@RGBA(1, 2, 3, 4);\n@ 1.050,2*RGBA(1, 2, 3, 4);\n");
    ASSERT_TRUE(config.Ok()) << config.error;
    EXPECT_EQ(config.value.pegBoardFile, "stjerne.svg");
    // Keys are compared as text: a key written another way stays another key.
    EXPECT_EQ(config.value.beads, (std::vector<PatternBead>{{" 1.050,2", {1, 2, 3, 4}}}));
}

TEST(ReadPatternConfig, NamesThePatternAndTheEntryAtFault) {
    // Each pair is a text and a part of the message it must give. One "@" makes two sections and
    // an empty text still counts as one. An "@@" is an empty colours section, which raises no
    // error of its own, so those cases fail on their beads. Bead entries are counted from 1.
    const std::pair<const char*, const char*> cases[] = {
        {"board.svg@RGBA(1, 2, 3, 4);", "Pattern \"Circus_2\" has 2 sections, not the three \"board@colours@beads\""},
        {"@RGBA(1, 2, 3, 4);@1,2*RGBA(1, 2, 3, 4)", "Pattern \"Circus_2\" names no pegboard"},
        {"b.svg@RGBA(1, 2, 3);@1,2*RGBA(1, 2, 3, 4)",
         "Pattern \"Circus_2\", used colours: Colour \"RGBA(1, 2, 3)\" has 3 channels, not 4"},
        {"b.svg@@1,2*RGBA(1, 2, 3, 4);3,4 RGBA(1, 2, 3, 4)",
         "Pattern \"Circus_2\", bead entry 2 \"3,4 RGBA(1, 2, 3, 4)\": no \"*\" between key and colour"},
        {"b.svg@@1,2*RGBA(1, 2, 3, 4)*RGBA(1, 2, 3, 4)", "bead entry 1 \"1,2*RGBA(1, 2, 3, 4)*RGBA(1, 2, 3, 4)\": more than one \"*\""},
        {"b.svg@@1.05-0.35*RGBA(1, 2, 3, 4)", "bead entry 1 \"1.05-0.35*RGBA(1, 2, 3, 4)\": the key \"1.05-0.35\" is not two numbers"},
        {"b.svg@@1,2*RGBA(1, 2, 3, 256)", "bead entry 1 \"1,2*RGBA(1, 2, 3, 256)\": Colour \"RGBA(1, 2, 3, 256)\": channel \"256\""},
        {"b.svg@@1,2*RGBA(1, 2, 3, 4);1,2*RGBA(5, 6, 7, 8)",
         "bead entry 2 \"1,2*RGBA(5, 6, 7, 8)\": the key \"1,2\" is already taken by an earlier bead"},
        {"b.svg@RGBA(1, 2, 3, 4);@", "Pattern \"Circus_2\" has no beads"},
        {"", "Pattern \"Circus_2\" has 1 sections"},
        {"../../secret.svg@RGBA(1, 2, 3, 4);@1,2*RGBA(1, 2, 3, 4)",
         "Pattern \"Circus_2\" names the pegboard \"../../secret.svg\", which is not a plain file name"},
        {"SVG/b.svg@RGBA(1, 2, 3, 4);@1,2*RGBA(1, 2, 3, 4)", "names the pegboard \"SVG/b.svg\", which is not"},
        {"C:\\b.svg@RGBA(1, 2, 3, 4);@1,2*RGBA(1, 2, 3, 4)", "names the pegboard \"C:\\b.svg\", which is not"},
    };
    for (const auto& [text, message] : cases) {
        const Result<PatternConfig> config = ReadPatternConfig("Circus_2", text);
        EXPECT_FALSE(config.Ok()) << text;
        // The fragment may stand anywhere in the message, so a case can leave out the pattern's
        // name or the ending.
        EXPECT_NE(config.error.find(message), std::string::npos) << config.error;
    }
}

TEST(WritePatternConfig, WritesTheExportFormat) {
    const std::vector<Color32> usedColors{kRed, kBlue};
    const std::vector<PatternBead> beads{
        {PositionKey(1.05f, -0.35f), kRed}, {PositionKey(2.0f, 0.5f), kBlue}, {PositionKey(3.0f, 0.5f), kRed}};
    // Every used colour ends with ";", but beads have it only between them, so the text ends with
    // the last bead's colour.
    EXPECT_EQ(WritePatternConfig("stjerne.svg", usedColors, beads),
              "stjerne.svg@RGBA(255, 0, 0, 255);RGBA(0, 0, 255, 255);@"
              "1.05,-0.35*RGBA(255, 0, 0, 255);2,0.5*RGBA(0, 0, 255, 255);3,0.5*RGBA(255, 0, 0, 255)");
}

TEST(WritePatternConfig, ReadsBackAsTheSamePattern) {
    const std::vector<Color32> usedColors{{10, 20, 30, 255}, kRed};
    // A many-digit, a negative and a very small coordinate must keep their key text through
    // writing and reading, since beads compare by it.
    const std::vector<PatternBead> beads{{PositionKey(0.1f, 123.4567f), {10, 20, 30, 255}},
                                         {PositionKey(-7.25f, 0.00001f), kRed}};
    const Result<PatternConfig> config =
        ReadPatternConfig("export", WritePatternConfig("Herz Groß.svg", usedColors, beads));
    ASSERT_TRUE(config.Ok()) << config.error;
    EXPECT_EQ(config.value.pegBoardFile, "Herz Groß.svg");
    EXPECT_EQ(config.value.usedColors, usedColors);
    EXPECT_EQ(config.value.beads, beads);
}

}  // namespace
}  // namespace kivo
