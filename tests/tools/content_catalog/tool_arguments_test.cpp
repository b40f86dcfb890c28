/*
 * Runs the command line parser the way a tool's main would, with a program name and an array of
 * writable strings. Parse binds the options to the fields of a Parsed, so a test reads back the
 * status and what was filled in from one value. The cases cover mixed order, an option word taken
 * as a value, and the two errors.
 */
#include "tools/content_catalog/tool_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivo {
namespace {

struct Parsed {
    std::string root;
    std::string out;
    bool verbose = false;
    std::vector<std::string> inputs;
    Status status = Status::Success();
};

Parsed Parse(std::vector<std::string> words) {
    // Stands for argv[0]. It has to go in before the pointers are taken, as inserting moves the
    // strings and would leave the pointers dangling.
    words.insert(words.begin(), "tool");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    Parsed parsed;
    // The parser writes through these pointers into parsed, which therefore has to exist before
    // the call.
    const ToolArguments arguments{.values = {{"--root", &parsed.root}, {"--out", &parsed.out}},
                                  .switches = {{"--verbose", &parsed.verbose}},
                                  .inputs = &parsed.inputs};
    parsed.status = ParseToolArguments(static_cast<int>(argv.size()), argv.data(), arguments);
    return parsed;
}

TEST(ToolArguments, FillsValuesSwitchesAndInputsInAnyOrder) {
    const Parsed parsed = Parse({"a.board", "--out", "build", "--verbose", "b.board", "--root", "src"});
    ASSERT_TRUE(parsed.status.Ok()) << parsed.status.error;
    EXPECT_EQ(parsed.root, "src");
    EXPECT_EQ(parsed.out, "build");
    EXPECT_TRUE(parsed.verbose);
    EXPECT_EQ(parsed.inputs, (std::vector<std::string>{"a.board", "b.board"}));
}

TEST(ToolArguments, AValueMayLookLikeAnOptionAndLeavesTheRestUnset) {
    // --root takes the next word whatever it looks like, so --verbose is used up as its value and
    // the switch stays false.
    const Parsed parsed = Parse({"--root", "--verbose"});
    ASSERT_TRUE(parsed.status.Ok()) << parsed.status.error;
    EXPECT_EQ(parsed.root, "--verbose");
    EXPECT_FALSE(parsed.verbose);
    EXPECT_TRUE(parsed.out.empty());
    EXPECT_TRUE(parsed.inputs.empty());
}

TEST(ToolArguments, RejectsAnUnknownOptionAndAValueOptionWithoutItsValue) {
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"--root", "src", "--jobs", "4"}, "unknown option --jobs"},
        {{"a.board", "--out"}, "--out needs a value"},
    };
    for (const auto& each : cases) {
        const Parsed parsed = Parse(each.words);
        EXPECT_FALSE(parsed.status.Ok()) << each.error;
        EXPECT_EQ(parsed.status.error, each.error);
    }
}

}  // namespace
}  // namespace kivo
