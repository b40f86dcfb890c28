/*
 * Checks how ReadPegLayout turns SVG text into an ordered, scaled list of peg positions, and how
 * ParseCubic picks the end point out of one path segment. Svg wraps a body in a root element with
 * the SVG namespace; Pegs reads text that should succeed, ReadError text that should be refused.
 * The fixture captures the log, because an element that is skipped leaves the read successful and
 * shows up only as a log line.
 */
#include "game/builder/peg_layout.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/builder/decimal_comma_locale.h"

namespace kivo {
namespace {

std::string Svg(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\">" + body + "</svg>";
}

// EXPECT does not stop the helper, so after a failed read it still returns the pegs and the
// caller's comparison runs as well.
std::vector<Vec2> Pegs(const std::string& svgText, float scaleFactor = 1.0f) {
    const Result<PegLayout> layout = ReadPegLayout("board.svg", svgText, scaleFactor);
    EXPECT_TRUE(layout.Ok()) << layout.error;
    return layout.value.pegs;
}

std::string ReadError(const std::string& svgText) {
    const Result<PegLayout> layout = ReadPegLayout("board.svg", svgText, 1.0f);
    EXPECT_FALSE(layout.Ok());
    return layout.error;
}

class PegLayoutTest : public ::testing::Test {
protected:
    PegLayoutTest() { Log::SetEchoToStandardError(false); }
    LogCapture log_;
};

// Only the scale factor is applied: the group's scale(9) is ignored, so cx 1 and cy 2 give 0.1 and
// 0.2. Nesting and attribute order make no difference.
TEST_F(PegLayoutTest, CirclesArePegsInDocumentOrderScaled) {
    const auto pegs = Pegs(Svg("<circle cx=\"12.5\" cy=\"30\" r=\"3\" fill=\"red\"/>"
                               "<g transform=\"scale(9)\"><g><circle cy=\"2\" cx=\"1\"/></g></g>"
                               "<circle cx=\"7\" cy=\"0.5\"/>"),
                           0.1f);
    EXPECT_EQ(pegs, (std::vector<Vec2>{{12.5f * 0.1f, 30.0f * 0.1f}, {0.1f, 0.2f}, {0.7f, 0.05f}}));
}

// What counts is the namespace a prefix is bound to at that element, not its spelling. Circle 3
// has no default namespace, 4 sits where s is rebound, 6 where xmlns="" removes the default, and 7
// uses an unbound prefix.
TEST_F(PegLayoutTest, OnlySvgNamespaceElementsCount) {
    const auto pegs = Pegs(
        "<s:svg xmlns:s=\"http://www.w3.org/2000/svg\" xmlns:o=\"urn:other\">"
        "<s:circle cx=\"1\" cy=\"1\"/><o:circle cx=\"2\" cy=\"2\"/><circle cx=\"3\" cy=\"3\"/>"
        "<s:g xmlns:s=\"urn:other\"><s:circle cx=\"4\" cy=\"4\"/></s:g>"
        "<g xmlns=\"http://www.w3.org/2000/svg\"><circle cx=\"5\" cy=\"5\"/>"
        "<x xmlns=\"\"><circle cx=\"6\" cy=\"6\"/></x></g>"
        "<q:circle cx=\"7\" cy=\"7\"/></s:svg>");
    EXPECT_EQ(pegs, (std::vector<Vec2>{{1, 1}, {5, 5}}));
}

TEST_F(PegLayoutTest, ADocumentWithoutTheSvgNamespaceHasNoPegs) {
    EXPECT_EQ(ReadError("<svg><circle cx=\"1\" cy=\"1\"/></svg>"), "SVG \"board.svg\" has no pegs");
}

TEST_F(PegLayoutTest, CoordinatesAreInvariantUnderADecimalCommaLocale) {
    DecimalCommaLocale german;
    // Without the locale the test would pass without testing anything, so its absence is a
    // failure.
    ASSERT_TRUE(german.Active()) << "de_DE.UTF-8 is missing: run scripts/setup.sh";
    EXPECT_EQ(Pegs(Svg("<circle cx=\"1.5\" cy=\"2.25\"/>")), (std::vector<Vec2>{{1.5f, 2.25f}}));
}

// The end points are (0,0), (2,1), then the relative (-1,1) giving (1,2), then (0,1). Their sums
// are 3 and 4, and a quarter of each is (0.75, 1).
TEST_F(PegLayoutTest, LegacyPathPegIsTheMeanOfItsDistinctPoints) {
    const Result<PegLayout> layout = ReadPegLayout(
        "board.svg", Svg("<g id=\"CIRCLES\"><path d=\"M0,0 C1,0,2,0,2,1 c0,1-1,1-1,1 L0,1 z\"/></g>"), 1.0f);
    ASSERT_TRUE(layout.Ok()) << layout.error;
    EXPECT_TRUE(layout.value.legacyPaths);
    EXPECT_EQ(layout.value.pegs, (std::vector<Vec2>{{0.75f, 1.0f}}));
    EXPECT_TRUE(log_.Contains("1"));
}

// Once a group id contains CIRCLE in capitals, circles and paths outside such groups are ignored.
// The path M4,4 has two matching ancestors but yields one peg. In the last group (0,0) occurs
// twice and counts once: four points average to (1,1), doubled to (2,2).
TEST_F(PegLayoutTest, LegacyFormWinsOverCirclesAndTakesEachPathOnce) {
    const auto pegs = Pegs(Svg("<circle cx=\"50\" cy=\"50\"/>"
                               "<path d=\"M9,9 L9,9\"/>"
                               "<g id=\"Layer_CIRCLE_1\"><path d=\"M1,1 L3,1\"/>"
                               "<g id=\"CIRCLE_inner\"><path d=\"M4,4\"/></g></g>"
                               "<g id=\"circle\"><path d=\"M8,8\"/></g><g><path d=\"M7,7\"/></g>"
                               "<g id=\"CIRCLE2\"><g><path d=\"M0,0 L2,2 L2,0 L0,0 L0,2\"/></g></g>"),
                           2.0f);
    EXPECT_EQ(pegs, (std::vector<Vec2>{{4, 2}, {8, 8}, {2, 2}}));
}

// The number in a message counts all paths from 1, the good one included, so "none" is path 4. The
// id is quoted only where the path has one.
TEST_F(PegLayoutTest, PathsThatBreakTheGrammarAreSkippedByName) {
    const auto pegs = Pegs(Svg("<g id=\"CIRCLE\">"
                               "<path id=\"p1\" d=\"M10 20 L3,4\"/>"
                               "<path d=\"c1,2,3,4,5,6 M1,1\"/>"
                               "<path id=\"ok\" d=\"M1,1 L3,3\"/>"
                               "<path id=\"none\"/>"
                               "<path id=\"bad\" d=\"M1,1 C1,2,3,4,5,x\"/>"
                               "</g>"));
    EXPECT_EQ(pegs, (std::vector<Vec2>{{2, 2}}));
    EXPECT_TRUE(log_.Contains("Skipped path 1 (id \"p1\") of SVG \"board.svg\": \"M10 20\" is not a point x,y"));
    EXPECT_TRUE(log_.Contains(
        "Skipped path 2 of SVG \"board.svg\": the relative segment \"c1,2,3,4,5,6 M1,1\" comes before any point"));
    EXPECT_TRUE(log_.Contains("Skipped path 4 (id \"none\") of SVG \"board.svg\": the path has no points"));
    EXPECT_TRUE(
        log_.Contains("Skipped path 5 (id \"bad\") of SVG \"board.svg\": \"C1,2,3,4,5,x\" is not a cubic segment"));
}

// Positions are compared as numbers, not text: "1.0" repeats "1", and "-0" and "0" are the same
// peg. The first of the two stays.
TEST_F(PegLayoutTest, ARepeatedPegPositionIsSkipped) {
    const auto pegs = Pegs(Svg("<circle cx=\"1\" cy=\"2\"/><circle id=\"again\" cx=\"1.0\" cy=\"2\"/>"
                               "<circle cx=\"-0\" cy=\"0\"/><circle cx=\"0\" cy=\"0\"/><circle cx=\"x\"/>"));
    EXPECT_EQ(pegs, (std::vector<Vec2>{{1, 2}, {0, 0}}));
    EXPECT_TRUE(log_.Contains("Skipped circle 2 (id \"again\") of SVG \"board.svg\": a peg at 1,2 already exists"));
    EXPECT_TRUE(log_.Contains("Skipped circle 4 of SVG \"board.svg\": a peg at 0,0 already exists"));
    EXPECT_TRUE(log_.Contains("Skipped circle 5 of SVG \"board.svg\": cx or cy is not a number"));
}

TEST_F(PegLayoutTest, TextThatIsNotXmlGivesTheParserMessage) {
    EXPECT_EQ(ReadError("<svg xmlns=\"http://www.w3.org/2000/svg\">\n  <circle cx=\"1\">\n</svg>"),
              "SVG \"board.svg\" is not a readable XML document: Start-end tags mismatch at line 3, column 3");
    EXPECT_NE(ReadError("").find("No document element found"), std::string::npos);
    EXPECT_NE(ReadError("not xml at all").find("is not a readable XML document"), std::string::npos);
}

// An unexpanded &one; is not a number, so circle 1 is skipped. An unexpanded &ns; is not the SVG
// namespace, so the circle at 3,3 does not count either.
TEST_F(PegLayoutTest, EntitiesAreNeverExpanded) {
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY ns \"http://www.w3.org/2000/svg\">"
        "<!ENTITY one \"1\">]><svg xmlns=\"http://www.w3.org/2000/svg\"><desc>&c;</desc>"
        "<circle cx=\"&one;\" cy=\"1\"/><circle cx=\"2\" cy=\"2\"/>"
        "<g xmlns=\"&ns;\"><circle cx=\"3\" cy=\"3\"/></g></svg>";
    EXPECT_EQ(Pegs(laughs), (std::vector<Vec2>{{2, 2}}));
    EXPECT_TRUE(log_.Contains("Skipped circle 1 of SVG \"board.svg\": cx or cy is not a number"));
}

TEST_F(PegLayoutTest, ADocumentOverTheSizeLimitIsRefusedUnread) {
    // The body alone fills the limit, so the surrounding tags push the text over it.
    const std::string huge = Svg(std::string(kMaxPegLayoutBytes, ' '));
    EXPECT_NE(ReadError(huge).find("more than the 8388608 allowed"), std::string::npos);
}

TEST_F(PegLayoutTest, ABoardOverThePegLimitIsRefusedBeforeAnyPegIsRead) {
    auto circles = [](std::size_t count) {
        std::string body;
        for (std::size_t i = 0; i < count; ++i) body += "<circle cx=\"" + std::to_string(i) + "\" cy=\"1\"/>";
        return Svg(body);
    };
    EXPECT_EQ(Pegs(circles(kMaxPegs)).size(), kMaxPegs);
    EXPECT_EQ(ReadError(circles(kMaxPegs + 1)), "SVG \"board.svg\" has 10001 pegs, more than the 10000 a board may have");
    std::string paths;
    // All these paths have the same mean, so reading them would log repeats. The absence of any
    // "Skipped" line shows that the count is checked first.
    for (std::size_t i = 0; i <= kMaxPegs; ++i) paths += "<path d=\"M0,0 L1,1\"/>";
    EXPECT_EQ(ReadError(Svg("<g id=\"CIRCLES\">" + paths + "</g>")),
              "SVG \"board.svg\" has 10001 pegs, more than the 10000 a board may have");
    EXPECT_FALSE(log_.ContainsText("Skipped"));
}

TEST(ParseCubic, TakesTheEndPointWithItsDocumentedQuirks) {
    struct Row {
        std::vector<std::string_view> coords;
        Vec2 end;
    };
    // Each part is what stood between two commas, so a minus may join two numbers. In "5-6" the
    // last part holds both x and y; in "4-5", "6" the last part is y and x is the -5 after the
    // minus. For "5-6-7" the third number is ignored.
    const Row rows[] = {
        {{"1", "2", "3", "4", "5-6"}, {5, -6}},
        {{"1", "2", "3", "4-5", "6"}, {-5, 6}},
        {{"10", "20", "30", "40", "50", "60"}, {50, 60}},
        {{"1", "2", "3", "4", "-5-6"}, {5, -6}},  // the leading minus of x is lost
        {{"0", "1-1", "1-1", "1"}, {-1, 1}},
        {{"1", "2", "3", "4", "5-6-7"}, {5, -6}},
        {{"1", "2", "3", "4", "5", "-6"}, {5, -6}},   // a lone negative y reads as plain y
        {{"1", "2", "3", "4", "-5", "-6"}, {-5, -6}},
        {{"3", "4"}, {3, 4}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ParseCubic(row.coords), row.end) << row.coords.back();
    }
}

TEST(ParseCubic, RefusesSegmentsWithoutAnEndPoint) {
    // Too few numbers, a minus with no digits after it and a part that is no number each leave x
    // or y undefined, so the result tests false.
    const std::vector<std::vector<std::string_view>> rows{{}, {"1"}, {"5-"}, {"1", "5-"}, {"1", "2", "x"}, {"-"}, {"1", "2-"}};
    for (const auto& coords : rows) {
        EXPECT_FALSE(ParseCubic(coords));
    }
}

}  // namespace
}  // namespace kivo
