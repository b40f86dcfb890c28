/*
 * Pins down the text form of colours in both directions: one colour written and read back, and a
 * list of colours each ended by a semicolon. Reading is lenient about spacing and the RGBA wrapper
 * but strict about the number and range of channels. Failures come back as an error text in the
 * Result, which the tests search for the offending part.
 */
#include "game/builder/color_string.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(ColorString, WritesDecimalChannelsInOrder) {
    EXPECT_EQ(FormatColorString({255, 0, 0, 255}), "RGBA(255, 0, 0, 255)");
    EXPECT_EQ(FormatColorString({1, 22, 133, 0}), "RGBA(1, 22, 133, 0)");
}

TEST(ColorString, ReadsTolerantly) {
    // The wrapper may be missing or doubled, and blanks or a line break around the text and its
    // numbers are ignored.
    const std::pair<const char*, Color32> cases[] = {
        {"RGBA(255, 0, 0, 255)", {255, 0, 0, 255}},
        {"RGBA(1,2,3,4)", {1, 2, 3, 4}},
        {"  RGBA( 10 , 20 , 30 , 40 ) \n", {10, 20, 30, 40}},
        {"10, 20, 30, 40", {10, 20, 30, 40}},
        {"RGBA(RGBA(1, 2, 3, 4))", {1, 2, 3, 4}},
    };
    for (const auto& [text, expected] : cases) {
        const Result<Color32> read = ParseColorString(text);
        EXPECT_TRUE(read.Ok()) << text << ": " << read.error;
        EXPECT_EQ(read.value, expected) << text;
    }
}

TEST(ColorString, BadChannelsAreErrorsNotWrappedBytes) {
    // Each message is searched for as a part of the error, so most rows give only the telling
    // piece. An empty text counts as one empty channel and fails on the count.
    const std::pair<const char*, const char*> cases[] = {
        {"RGBA(256, 0, 0, 255)", "Colour \"RGBA(256, 0, 0, 255)\": channel \"256\" is not a whole number from 0 to 255"},
        {"RGBA(-1, 0, 0, 255)", "channel \"-1\""},
        {"RGBA(1.5, 0, 0, 255)", "channel \"1.5\""},
        {"RGBA(red, 0, 0, 255)", "channel \"red\""},
        {"RGBA(1, , 0, 255)", "channel \"\""},
        {"RGBA(1, 2, 3)", "has 3 channels, not 4"},
        {"RGBA(1, 2, 3, 4, 5)", "has 5 channels, not 4"},
        {"", "has 1 channels, not 4"},
    };
    for (const auto& [text, message] : cases) {
        const Result<Color32> read = ParseColorString(text);
        EXPECT_FALSE(read.Ok()) << text;
        EXPECT_NE(read.error.find(message), std::string::npos) << read.error;
    }
}

TEST(ParseUsedColors, ReadsEachColourEndedBySemicolon) {
    const std::vector<Color32> twice{{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}};
    EXPECT_EQ(ParseUsedColors("RGBA(255, 0, 0, 255);RGBA(0, 0, 255, 255);RGBA(255, 0, 0, 255);").value, twice);
    // An empty list is valid and gives no colours, although an empty single colour is an error.
    const Result<std::vector<Color32>> none = ParseUsedColors("");
    EXPECT_TRUE(none.Ok()) << none.error;
    EXPECT_EQ(none.value, std::vector<Color32>{});
}

TEST(ParseUsedColors, KeepsTheLastColourWhole) {
    // Dropping the last character unconditionally would cut the alpha 255 to 25 here.
    EXPECT_EQ(ParseUsedColors("RGBA(1, 2, 3, 255)").value, (std::vector<Color32>{{1, 2, 3, 255}}));
    // Neither the closing semicolon nor the line break after it may add an empty colour.
    EXPECT_EQ(ParseUsedColors("RGBA(1, 2, 3, 255);\r\n").value, (std::vector<Color32>{{1, 2, 3, 255}}));
}

TEST(ParseUsedColors, NamesTheBadColour) {
    // One bad entry fails the whole list, even though the first colour is valid.
    const Result<std::vector<Color32>> read = ParseUsedColors("RGBA(1, 2, 3, 4);RGBA(1, 2, 3, 400);");
    EXPECT_FALSE(read.Ok());
    EXPECT_NE(read.error.find("RGBA(1, 2, 3, 400)"), std::string::npos) << read.error;
}

}  // namespace
}  // namespace kivo
