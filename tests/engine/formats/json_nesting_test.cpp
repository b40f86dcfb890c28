#include "engine/formats/json_nesting.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace kivo {
namespace {

std::string Nested(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']');
}

// Appended to a named string: g++ 12 at -O3 takes a literal added to a temporary for an
// overlapping copy (-Wrestrict).
std::string Between(std::string_view before, const std::string& inner, std::string_view after) {
    std::string text(before);
    text += inner;
    text += after;
    return text;
}

TEST(JsonNesting, CountsOpenArraysAndObjectsOutsideStrings) {
    struct Case {
        std::string text;
        bool tooDeep;
    };
    const Case cases[] = {
        {Nested(kMaxJsonNesting), false},
        {Nested(kMaxJsonNesting + 1), true},
        {Between("{\"a\":", Nested(kMaxJsonNesting - 1), "}"), false},
        {Between("{\"a\":", Nested(kMaxJsonNesting), "}"), true},
        // Closed levels no longer count: many shallow siblings are fine.
        {Between("[", Nested(kMaxJsonNesting - 1) + "," + Nested(kMaxJsonNesting - 1), "]"), false},
        // Brackets inside strings, also after an escaped quote, are text.
        {Between("[\"", std::string(200, '['), "\"]"), false},
        {Between("[\"\\\"", std::string(200, '{'), "\"]"), false},
        {Between("[\"\\\\\"", Nested(kMaxJsonNesting), ""), true},
        // A progress record of 150,000 nested arrays followed by another member.
        {Between("{\"islandStates\":{\"a\":", Nested(150000), ",\"b\":1}}"), true},
    };
    for (const Case& check : cases) {
        EXPECT_EQ(JsonNestsDeeperThan(check.text), check.tooDeep) << check.text.substr(0, 80);
    }
}

}  // namespace
}  // namespace kivo
