/*
 * Checks number formatting and parsing that must give the same result in any locale. Formatting is
 * compared with a table of float bit patterns and their texts, parsing with lists of accepted and
 * refused texts, and the last test repeats a few cases under a decimal-comma locale. Refused text
 * gives an empty result instead of a nearest value.
 */
#include "game/builder/invariant_number.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/builder/decimal_comma_locale.h"

namespace kivo {
namespace {

// The number is kept as its bits, so no decimal parsing can round it before the formatter sees it.
struct G7Row {
    std::uint32_t bits = 0;
    std::string text;
};

// Written at build time by the standard runtime's invariant "G7" formatting
// (tests/interop/g7_peer) from g7_cases.txt and a pseudo-random sweep.
std::vector<G7Row> ReadG7Table() {
    std::vector<G7Row> rows;
    // A file that cannot be opened simply gives no rows; the row count checked in the test turns
    // that into a failure.
    std::ifstream file(KIVO_G7_TABLE);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        G7Row row;
        fields >> std::hex >> row.bits >> row.text;
        rows.push_back(row);
    }
    return rows;
}

TEST(FormatInvariantG7, MatchesTheStandardRuntimeOnEveryRowOfItsTable) {
    const std::vector<G7Row> rows = ReadG7Table();
    ASSERT_GT(rows.size(), 30000u) << "missing or short table " << KIVO_G7_TABLE;
    int mismatches = 0;
    for (const G7Row& row : rows) {
        const std::string ours = FormatInvariantG7(std::bit_cast<float>(row.bits));
        // Every mismatch is counted, but only the first 20 are printed. The count rises only when
        // the texts differ, because && skips it otherwise.
        if (ours != row.text && ++mismatches <= 20) {
            ADD_FAILURE() << std::hex << "bits 0x" << row.bits << ": ours \"" << ours << "\", runtime \"" << row.text
                          << "\"";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ParseInvariantFloat, ReadsTheInvariantForms) {
    const std::pair<const char*, float> cases[] = {
        {"1.05", 1.05f}, {"-0.35", -0.35f}, {"5E-05", 5e-05f}, {"1E+07", 1e7f}, {"+2", 2.0f},
        {" 12.5\t", 12.5f}, {".5", 0.5f}, {"3.", 3.0f}, {"1.234568e+07", 1.234568e7f}, {"0", 0.0f},
    };
    for (const auto& [text, expected] : cases) {
        const auto value = ParseInvariantFloat(text);
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(*value, expected) << text;
    }
}

TEST(ParseInvariantFloat, RefusesWhatIsNotOneFiniteDecimal) {
    // 1e39 lies above the largest float, about 3.4e38, and 1e-50 below the smallest, about
    // 1.4e-45. Both are refused instead of becoming infinity or zero.
    for (const char* text : {"", " ", "1,5", "1.000,5", "1 2", "--1", "+-1", "0x10", "inf", "-Infinity", "NaN",
                             "1e", "1e39", "-1e39", "1e-50", "12px", "1.2.3", "."}) {
        EXPECT_FALSE(ParseInvariantFloat(text)) << '"' << text << '"';
    }
}

TEST(ParseInvariantByte, ReadsWholeNumbersFromZeroTo255Only) {
    EXPECT_EQ(ParseInvariantByte(" 255 "), 255);
    EXPECT_EQ(ParseInvariantByte("+7"), 7);
    EXPECT_EQ(ParseInvariantByte("007"), 7);
    // The twenty digits exceed even 64 bits, so a reader that wrapped around could land in the
    // byte range.
    for (const char* text : {"256", "-1", "1.0", "", "x", "99999999999999999999", "1 2"}) {
        EXPECT_FALSE(ParseInvariantByte(text)) << '"' << text << '"';
    }
}

TEST(InvariantNumbers, AreUnaffectedByADecimalCommaLocale) {
    DecimalCommaLocale german;
    ASSERT_TRUE(german.Active()) << "de_DE.UTF-8 is missing: run scripts/setup.sh";
    EXPECT_EQ(FormatInvariantG7(1.05f), "1.05");
    // Eight significant digits are cut to seven, so 1234567.5 rounds to 1234568.
    EXPECT_EQ(FormatInvariantG7(-1234567.5f), "-1234568");
    EXPECT_EQ(ParseInvariantFloat("1.05"), 1.05f);
    EXPECT_FALSE(ParseInvariantFloat("1,05"));
}

}  // namespace
}  // namespace kivo
