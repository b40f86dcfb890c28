/*
 * Runs a table of paths through IsContainedRelativePath and checks each verdict, printing the path
 * when one is wrong.
 */
#include "engine/assets/content_path.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(ContentPath, AcceptsOnlyRelativePathsThatStayInsideTheFolder) {
    const struct {
        // A string_view, so that the last case can state its length of 3 and keep the null
        // character inside it.
        std::string_view path;
        bool contained;
    } cases[] = {
        {"board.svg", true},   {"SVG/board.svg", true}, {"a//b", true},      {"..hidden", true},
        {"name..", true},      {"", false},             {"/etc/passwd", false}, {"..", false},
        {"../x", false},       {"SVG/../../x", false},  {"SVG/..", false},   {"SVG/", false},
        {std::string_view("a\0b", 3), false},
    };
    for (const auto& test : cases) EXPECT_EQ(IsContainedRelativePath(test.path), test.contained) << test.path;
}

}  // namespace
}  // namespace kivo
