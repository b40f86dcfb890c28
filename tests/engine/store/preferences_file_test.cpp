/*
 * Checks the JSON form of stored preferences in both directions: what encoding writes, what
 * decoding accepts from a hand-edited text, and what it rejects. Decoding returns entries along
 * with a description of the damage, which is empty when the text was sound.
 */
#include "engine/store/preferences_file.h"

#include <bit>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kivo {
namespace {

TEST(PreferencesFile, EncodesTheDocumentedLayout) {
    // Each entry needs a different form. 0.1f is written as the double it widens to, infinity has
    // no JSON number and goes out as its bits in hex, and bytes that are not valid UTF-8 are put
    // in base64.
    PreferenceEntries entries{{"Mute", 1},
                              {"Traffic_scroll", 0.1f},
                              {"game_state_V_1.1", std::string("{}")},
                              {"inf", std::numeric_limits<float>::infinity()},
                              {"\xFF", std::string("\x80")}};
    Result<std::string> text = EncodePreferences(entries);
    ASSERT_TRUE(text.Ok());
    nlohmann::json expected = nlohmann::json::parse(R"({"kivoPreferences": 1, "entries": [
        {"key": "Mute", "int": 1},
        {"key": "Traffic_scroll", "float": 0.10000000149011612},
        {"key": "game_state_V_1.1", "string": "{}"},
        {"key": "inf", "floatBits": "7f800000"},
        {"keyBase64": "/w==", "stringBase64": "gA=="}]})");
    // Comparing parsed documents ignores spacing and the order of members, but the order of the
    // entries still counts.
    EXPECT_EQ(nlohmann::json::parse(text.value), expected);
}

// A whole number may serve as a float, unknown members are skipped, the later of two equal keys
// wins, and hex digits may be capitals. The key "YQ==" decodes to "a".
TEST(PreferencesFile, ReadsHandWrittenForms) {
    DecodedPreferences decoded = DecodePreferences(R"({"kivoPreferences": 1, "note": "ignored", "entries": [
        {"key": "whole", "float": 2}, {"key": "x", "int": 1}, {"key": "x", "int": -2147483648},
        {"keyBase64": "YQ==", "stringBase64": "", "comment": "ignored"}, {"key": "nan", "floatBits": "7FC00001"}]})");
    ASSERT_TRUE(decoded.damage.empty()) << decoded.damage;
    EXPECT_EQ(std::get<float>(decoded.entries.at("whole")), 2.0f);
    EXPECT_EQ(std::get<int>(decoded.entries.at("x")), -2147483648);
    EXPECT_EQ(std::get<std::string>(decoded.entries.at("a")), "");
    // A NaN never equals itself, so its bits are compared, which also shows that they survive
    // unchanged.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(decoded.entries.at("nan"))), 0x7FC00001u);
}

class DamagedPreferences : public ::testing::TestWithParam<const char*> {};

// One bad entry is enough to reject the text; nothing is kept from it.
TEST_P(DamagedPreferences, AreReportedWithAReasonAndGiveNoEntry) {
    DecodedPreferences decoded = DecodePreferences(GetParam());
    EXPECT_FALSE(decoded.damage.empty());
    EXPECT_TRUE(decoded.entries.empty());
}

// The integers lie one step outside the 32-bit range at either end, and 1e300 is too large for a
// float. The floatBits cases have seven digits or a "g", and the base64 cases a character outside
// the alphabet or a missing padding sign.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedPreferences,
    ::testing::Values("", "{", "\xFF", "[]", R"({"entries": []})", R"({"kivoPreferences": 2, "entries": []})",
                      R"({"kivoPreferences": 1})", R"({"kivoPreferences": 1, "entries": {}})",
                      R"({"kivoPreferences": 1, "entries": [1]})", R"({"kivoPreferences": 1, "entries": [{"int": 1}]})",
                      R"({"kivoPreferences": 1, "entries": [{"key": 5, "int": 1}]})",
                      R"({"kivoPreferences": 1, "entries": [{"key": "a"}]})",
                      R"({"kivoPreferences": 1, "entries": [{"key": "a", "int": 1.5}]})",
                      R"({"kivoPreferences": 1, "entries": [{"key": "a", "int": 2147483648}]})",
                      R"({"kivoPreferences": 1, "entries": [{"key": "a", "int": -2147483649}]})",
                      R"({"kivoPreferences": 1, "entries": [{"key": "a", "float": 1e300}]})",
                      R"({"kivoPreferences": 1, "entries": [{"key": "a", "float": "1"}]})",
                      R"({"kivoPreferences": 1, "entries": [{"key": "a", "floatBits": "7fc0000"}]})",
                      R"({"kivoPreferences": 1, "entries": [{"key": "a", "floatBits": "7fc0000g"}]})",
                      R"({"kivoPreferences": 1, "entries": [{"key": "a", "string": 3}]})",
                      R"({"kivoPreferences": 1, "entries": [{"key": "a", "stringBase64": "a!=="}]})",
                      R"({"kivoPreferences": 1, "entries": [{"keyBase64": "abc", "int": 1}]})"));

}  // namespace
}  // namespace kivo
