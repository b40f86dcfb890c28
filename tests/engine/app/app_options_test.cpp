/*
 * Feeds command lines to ParseAppOptions and checks either the options that come out or the exact
 * text of the error. The tests go through Parse, which lets them write a command line as a braced
 * list. Accepted lines are checked field by field, in tests for the full set of values, the
 * defaults, the form with an equals sign and the help flag. Refused lines sit in a table at the
 * end, where each row pairs the arguments with the message they must produce.
 */
#include "engine/app/app_options.h"

#include <vector>

#include <gtest/gtest.h>

namespace kivo {
namespace {

// The list starts with the first option, without a program name in front. The views refer to
// string literals, which last for the whole run.
Result<AppOptions> Parse(std::vector<std::string_view> arguments) { return ParseAppOptions(arguments); }

TEST(AppOptionsTest, EveryOptionReachesItsField) {
    const Result<AppOptions> parse =
        Parse({"--headless", "--script", "run.txt", "--data-dir", "data", "--content", "built", "--size", "800x600",
               "--launch-mode", "ClearAllProgress", "--creator", "--notch", "40", "--frame-stats", "stats.txt"});
    ASSERT_TRUE(parse.Ok()) << parse.error;
    const AppOptions& o = parse.value;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "run.txt");
    EXPECT_EQ(o.dataDir, "data");
    EXPECT_EQ(o.contentDir, "built");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.launchMode, "ClearAllProgress");
    EXPECT_TRUE(o.creator);
    EXPECT_EQ(o.notch, 40);
    EXPECT_EQ(o.frameStats, "stats.txt");
    // These two stay at their defaults because they cannot join this command line: --fullscreen is
    // refused with --headless, and --seconds with --script, as the table of errors below shows.
    EXPECT_FALSE(o.fullscreen);
    EXPECT_FALSE(o.seconds.has_value());
}

// An empty command line is valid and must leave a complete set of options behind.
TEST(AppOptionsTest, DefaultsAreAWindowOfTheDesignSize) {
    const Result<AppOptions> parse = Parse({});
    ASSERT_TRUE(parse.Ok());
    EXPECT_FALSE(parse.value.headless);
    EXPECT_EQ(parse.value.width, 1280);
    EXPECT_EQ(parse.value.height, 800);
    EXPECT_EQ(parse.value.notch, 0);
}

// The value begins after the first equals sign, so --data-dir=a=b yields "a=b". The size may be
// written with a capital X, and 29 February is accepted because 2024 is a leap year; the error
// table has the same day refused for 2023.
TEST(AppOptionsTest, ValuesMayFollowAnEqualsSign) {
    const Result<AppOptions> parse = Parse({"--size=640X480", "--headless", "--script=run.txt", "--data-dir=a=b",
                                         "--date=2024-02-29"});
    ASSERT_TRUE(parse.Ok()) << parse.error;
    EXPECT_EQ(parse.value.width, 640);
    EXPECT_EQ(parse.value.height, 480);
    EXPECT_EQ(parse.value.script, "run.txt");
    EXPECT_EQ(parse.value.dataDir, "a=b");
    // Reading through an empty optional is undefined, so the test must stop here if the date was
    // not set.
    ASSERT_TRUE(parse.value.date.has_value());
    EXPECT_EQ(parse.value.date->year, 2024);
    EXPECT_EQ(parse.value.date->month, 2);
    EXPECT_EQ(parse.value.date->day, 29);
}

TEST(AppOptionsTest, HelpNeedsNothingElseToBeRight) {
    const Result<AppOptions> parse = Parse({"--script", "x", "-h"});
    ASSERT_TRUE(parse.Ok());
    EXPECT_TRUE(parse.value.help);
    // Ties the usage text to this exact spelling, option and placeholder together.
    EXPECT_NE(AppUsage().find("--frame-stats FILE"), std::string::npos);
}

// A command line to refuse, with the complete message expected for it.
struct BadCommandLine {
    std::vector<std::string_view> arguments;
    std::string error;
};

class AppOptionsErrorTest : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(AppOptionsErrorTest, SaysWhatIsWrong) {
    const Result<AppOptions> parse = Parse(GetParam().arguments);
    // The whole message is compared, so rewording one in the parser means updating its row in the
    // table.
    EXPECT_EQ(parse.error, GetParam().error);
}

// Rows about a single rule carry the other options that rule needs: --seconds 0 comes with
// --headless so that the number itself is what gets refused. An option with nothing after it and
// one with an empty value after the equals sign have different messages. In the notch row, 50
// pixels use up a width of 100, which fits a notch counted on both sides: 100 - 2 * 50 = 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppOptionsErrorTest,
    ::testing::Values(
        BadCommandLine{{"--window"}, "unknown option --window"},
        BadCommandLine{{"play"}, "unexpected argument \"play\""},
        BadCommandLine{{"--data-dir"}, "--data-dir needs a value (DIR)"},
        BadCommandLine{{"--data-dir="}, "--data-dir needs a value"},
        BadCommandLine{{"--fullscreen=yes"}, "--fullscreen takes no value"},
        BadCommandLine{{"--size", "800"}, "--size wants WIDTHxHEIGHT in pixels, like 1280x800, not \"800\""},
        BadCommandLine{{"--size", "800x-6"}, "--size: each side must be 1 to 16384 pixels, not \"800x-6\""},
        BadCommandLine{{"--size", "0x600"}, "--size: each side must be 1 to 16384 pixels, not \"0x600\""},
        BadCommandLine{{"--notch", "wide"}, "--notch wants a whole number of pixels, not \"wide\""},
        BadCommandLine{{"--size", "100x100", "--notch", "50"},
                       "--notch 50 leaves no safe area on a screen 100 pixels wide"},
        BadCommandLine{{"--headless", "--seconds", "0"}, "--seconds wants a number of seconds above 0, not \"0\""},
        BadCommandLine{{"--demo", "shots"}, "--demo runs without a window: add --headless"},
        BadCommandLine{{"--headless", "--demo", "shots", "--data-dir", "mine"},
                       "--demo plays in a data folder of its own, DIR/data: drop --data-dir"},
        BadCommandLine{{"--date", "2023-02-29"}, "--date wants YYYY-MM-DD, like 2024-07-01, not \"2023-02-29\""},
        BadCommandLine{{"--date", "2024-7-1"}, "--date wants YYYY-MM-DD, like 2024-07-01, not \"2024-7-1\""},
        BadCommandLine{{"--headless", "--script", "a", "--demo", "b"}, "--script and --demo cannot run together"},
        BadCommandLine{{"--headless", "--fullscreen"}, "--fullscreen needs a window: drop --headless"},
        BadCommandLine{{"--headless", "--script", "a", "--seconds", "3"},
                       "--seconds does not go with --script or --demo: the script decides when the run ends"}));

}  // namespace
}  // namespace kivo
