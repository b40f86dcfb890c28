/*
 * Pins down the text form of automation scripts by handing source text to ParseAutomationScript
 * and inspecting the ScriptParse that comes back. Well-formed single commands go through ParseOne,
 * which already fails the test on a parse error, so the argument test can look straight at the
 * fields. Another test covers line numbers, comments and blank lines, and a parameterised suite
 * pairs malformed scripts with their exact line and message. The commands are parsed here but not
 * run.
 */
#include "engine/app/automation_script.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

// The checks are EXPECT because gtest's ASSERT macros do not compile in a function that returns a
// value. A failed parse therefore carries on to the last line, where the default command avoids
// indexing an empty list.
ScriptCommand ParseOne(std::string_view line) {
    const ScriptParse parse = ParseAutomationScript(line);
    EXPECT_TRUE(parse.Ok()) << line << ": " << parse.error;
    EXPECT_EQ(parse.commands.size(), 1u) << line;
    return parse.commands.empty() ? ScriptCommand{} : parse.commands[0];
}

TEST(AutomationScriptTest, ReadsEveryCommandWithItsArguments) {
    ScriptCommand c = ParseOne("wait 1.5");
    EXPECT_EQ(c.verb, ScriptVerb::Wait);
    EXPECT_DOUBLE_EQ(c.seconds, 1.5);

    c = ParseOne("frames 12");
    EXPECT_EQ(c.verb, ScriptVerb::Frames);
    EXPECT_EQ(c.frames, 12);

    // Without a number after the name, the timeout falls back to kDefaultUntilTimeout.
    c = ParseOne("until scene Builder");
    EXPECT_EQ(c.verb, ScriptVerb::UntilScene);
    EXPECT_EQ(c.argument, "Builder");
    EXPECT_DOUBLE_EQ(c.seconds, kDefaultUntilTimeout);

    c = ParseOne("until log \"Saved \\\"piece\\\" \\\\ done\" 2.5");
    EXPECT_EQ(c.verb, ScriptVerb::UntilLog);
    EXPECT_EQ(c.argument, "Saved \"piece\" \\ done");
    EXPECT_DOUBLE_EQ(c.seconds, 2.5);

    c = ParseOne("tap 10 20.5");
    EXPECT_EQ(c.verb, ScriptVerb::Tap);
    EXPECT_EQ(c.from.kind, ScriptPoint::Kind::Pixels);
    EXPECT_EQ(c.from.pixels, Vec2(10.0f, 20.5f));

    // Object and resolver points take one word each, unlike the two of a pixel point, so 0.5 is
    // left over as the duration. The path loses its @, and peg:3 splits at the colon with the
    // argument kept as text.
    c = ParseOne("drag @Canvas/Drawer/Handle peg:3 0.5");
    EXPECT_EQ(c.verb, ScriptVerb::Drag);
    EXPECT_EQ(c.from.kind, ScriptPoint::Kind::Object);
    EXPECT_EQ(c.from.name, "Canvas/Drawer/Handle");
    EXPECT_EQ(c.to.kind, ScriptPoint::Kind::Resolver);
    EXPECT_EQ(c.to.name, "peg");
    EXPECT_EQ(c.to.argument, "3");
    EXPECT_DOUBLE_EQ(c.seconds, 0.5);

    // The finger comes before the point, and quotes after the @ let an object's name contain a
    // space.
    c = ParseOne("down 2 @\"Big Button\"");
    EXPECT_EQ(c.verb, ScriptVerb::Down);
    EXPECT_EQ(c.finger, 2);
    EXPECT_EQ(c.from.name, "Big Button");

    c = ParseOne("move 2 5 6");
    EXPECT_EQ(c.verb, ScriptVerb::Move);
    EXPECT_EQ(c.from.pixels, Vec2(5.0f, 6.0f));

    c = ParseOne("up 2");
    EXPECT_EQ(c.verb, ScriptVerb::Up);
    EXPECT_EQ(c.finger, 2);

    EXPECT_EQ(ParseOne("back").verb, ScriptVerb::Back);
    EXPECT_EQ(ParseOne("quit").verb, ScriptVerb::Quit);
    EXPECT_EQ(ParseOne("screenshot \"shots/menu one.png\"").argument, "shots/menu one.png");
    EXPECT_EQ(ParseOne("dump prefs p.json").verb, ScriptVerb::DumpPrefs);
    EXPECT_EQ(ParseOne("dump tree t.json").verb, ScriptVerb::DumpTree);
    EXPECT_EQ(ParseOne("expect log Ready").verb, ScriptVerb::ExpectLog);
    c = ParseOne("expect scene MainMenu");
    EXPECT_EQ(c.verb, ScriptVerb::ExpectScene);
    EXPECT_EQ(c.argument, "MainMenu");
    c = ParseOne("expect safe @PhotoButton");
    EXPECT_EQ(c.verb, ScriptVerb::ExpectSafe);
    EXPECT_EQ(c.from.name, "PhotoButton");
}

TEST(AutomationScriptTest, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    const ScriptParse parse = ParseAutomationScript(
        "# a walk through the menu\r\n"
        "\n"
        "   wait 1   # settle\r\n"
        "tap @Button#2\n"
        "\t\n"
        "quit");
    ASSERT_TRUE(parse.Ok()) << parse.error;
    ASSERT_EQ(parse.commands.size(), 3u);
    EXPECT_EQ(parse.commands[0].line, 3);
    // The stored text keeps the indentation and the trailing comment but drops the carriage
    // return.
    EXPECT_EQ(parse.commands[0].text, "   wait 1   # settle");
    EXPECT_EQ(parse.commands[1].line, 4);
    // A # in the middle of a word belongs to the word and does not start a comment.
    EXPECT_EQ(parse.commands[1].from.name, "Button#2");
    EXPECT_EQ(parse.commands[2].line, 6);
}

struct BadScript {
    std::string text;
    int line;
    std::string error;
};

class AutomationScriptErrorTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(AutomationScriptErrorTest, NamesTheLineAndTheProblem) {
    const ScriptParse parse = ParseAutomationScript(GetParam().text);
    EXPECT_FALSE(parse.Ok());
    EXPECT_EQ(parse.errorLine, GetParam().line);
    EXPECT_EQ(parse.error, GetParam().error);
    EXPECT_TRUE(parse.commands.empty());
}

// In "drag 1 2 3 4" the numbers are used up as two pixel points, so the duration is what is
// missing. The row starting with two newlines shows that skipped lines count towards the reported
// line, 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutomationScriptErrorTest,
    ::testing::Values(
        BadScript{"wait 1\ntapp 3 4", 2, "unknown command \"tapp\""},
        BadScript{"wait", 1, "wait: SECONDS is missing"},
        BadScript{"wait -1", 1, "wait: SECONDS must be a number of seconds, not \"-1\""},
        BadScript{"wait 1 2", 1, "wait: unexpected \"2\""},
        BadScript{"frames 1.5", 1, "frames: N must be a whole number from 0 to 1000000000, not \"1.5\""},
        BadScript{"\n\nuntil", 3, "until needs scene or log"},
        BadScript{"until frame 3", 1, "until \"frame\": until takes scene or log"},
        BadScript{"until log \"\"", 1, "until log: TEXT is empty"},
        BadScript{"until scene Builder 0", 1, "until scene: TIMEOUT must be a number of seconds above 0, not \"0\""},
        BadScript{"until log \"never closed", 1, "a quote is not closed"},
        BadScript{"tap 10", 1, "tap: the point's Y is missing"},
        BadScript{"tap 10 y", 1, "tap: the point's Y must be a number, not \"y\""},
        BadScript{"tap Button", 1, "tap: \"Button\" is not a point (X Y, @NAME or NAME:ARGUMENT)"},
        BadScript{"tap @", 1, "tap: \"@\" needs an object's name or path"},
        BadScript{"drag 1 2 3 4", 1, "drag: SECONDS is missing"},
        BadScript{"down 10 1 1", 1, "down: ID must be a whole number from 0 to 9, not \"10\""},
        BadScript{"up", 1, "up: ID is missing"},
        BadScript{"dump scene x.json", 1, "dump \"scene\": dump takes prefs or tree"},
        BadScript{"screenshot", 1, "screenshot: FILE is missing"},
        BadScript{"quit now", 1, "quit: unexpected \"now\""}));

}  // namespace
}  // namespace kivo
