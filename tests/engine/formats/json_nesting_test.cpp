#include "engine/formats/json_nesting.h"

#include <string>

#include <gtest/gtest.h>

namespace kivo {
namespace {

std::string Nested(int levels) { return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']'); }

TEST(JsonNesting, CountsOpenArraysAndObjectsOutsideStrings) {
    struct Case {
        std::string text;
        bool tooDeep;
    };
    const Case cases[] = {
        {Nested(kMaxJsonNesting), false},
        {Nested(kMaxJsonNesting + 1), true},
        {"{\"a\":" + Nested(kMaxJsonNesting - 1) + "}", false},
        {"{\"a\":" + Nested(kMaxJsonNesting) + "}", true},
        // Closed levels no longer count: many shallow siblings are fine.
        {"[" + Nested(kMaxJsonNesting - 1) + "," + Nested(kMaxJsonNesting - 1) + "]", false},
        // Brackets inside strings, also after an escaped quote, are text.
        {"[\"" + std::string(200, '[') + "\"]", false},
        {"[\"\\\"" + std::string(200, '{') + "\"]", false},
        {"[\"\\\\\"" + Nested(kMaxJsonNesting), true},
        // A progress record of 150,000 nested arrays followed by another member.
        {"{\"islandStates\":{\"a\":" + Nested(150000) + ",\"b\":1}}", true},
    };
    for (const Case& check : cases) {
        EXPECT_EQ(JsonNestsDeeperThan(check.text), check.tooDeep) << check.text.substr(0, 80);
    }
}

}  // namespace
}  // namespace kivo
