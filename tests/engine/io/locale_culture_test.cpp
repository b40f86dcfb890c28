/*
 * Checks how locale date formats become the patterns that FormatDateTime takes.
 * PatternFromStrftime is compared with the C library's own output for a table of formats, and
 * CultureFromLocale is tried with the C locale, an installed German one and a missing one. Tests
 * that depend on the environment set LC_ALL through ScopedEnvironment, since it outranks LC_TIME
 * and LANG.
 */
#include "engine/io/locale_culture.h"

#include <ctime>

#include <gtest/gtest.h>

#include "tests/engine/io/scoped_environment.h"

namespace kivo {
namespace {

// The C library's own strftime, in the C locale whose names equal the invariant ones.
std::string Strftime(const char* format, const DateTime& t) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so September 2015 becomes 115 and 8.
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // Works in UTC, so the machine's time zone cannot shift the hour.
    timegm(&tm);  // fills in the weekday
    char buffer[256];
    std::size_t length = std::strftime(buffer, sizeof buffer, format, &tm);
    return std::string(buffer, length);
}

class StrftimeFormat : public ::testing::TestWithParam<const char*> {};

TEST_P(StrftimeFormat, FormatsAsTheCLibraryDoes) {
    std::string pattern = PatternFromStrftime(GetParam());
    // Midnight and noon both have to give 12 under %I, and 23:30 has to give 11. The early January
    // date shows whether zeros are padded.
    for (DateTime t : {DateTime{2015, 9, 16, 11, 59, 21}, DateTime{2024, 1, 5, 0, 3, 9}, DateTime{1999, 12, 31, 12, 0, 0},
                       DateTime{2008, 7, 4, 23, 30, 1}}) {
        EXPECT_EQ(FormatDateTime(t, pattern), Strftime(GetParam(), t)) << GetParam() << " as " << pattern;
    }
}

INSTANTIATE_TEST_SUITE_P(LocaleFormats, StrftimeFormat,
                         ::testing::Values("%m/%d/%y", "%d.%m.%Y", "%d/%m/%Y", "%Y-%m-%d", "%H:%M:%S", "%I:%M:%S %p",
                                           "%r", "%T", "%D", "%F", "%R", "%a %d %b %Y", "%A %B", "%Y年%m月%d日",
                                           "de %d de %B de %Y", "%H.%M' \"%S\" 100%%", "%OH:%EY"));

TEST(PatternFromStrftime, KeepsUnpaddedFlagsAndDropsUnknownConversions) {
    DateTime t{2024, 1, 5, 7, 3, 9};
    EXPECT_EQ(FormatDateTime(t, PatternFromStrftime("%-d/%-m/%Y %-H:%M")), "5/1/2024 7:03");
    // strftime would pad both with a space; here the padding is dropped.
    EXPECT_EQ(FormatDateTime(t, PatternFromStrftime("%e.%l")), "5.7");
    // %j is a real conversion, the day of the year, but is left out like %Q and the lone % at the
    // end.
    EXPECT_EQ(FormatDateTime(t, PatternFromStrftime("%d%Q%j|%")), "05|");
}

TEST(CultureFromLocale, CLocaleGivesTheInvariantCulture) {
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        Result<DateTimeCulture> culture = CultureFromLocale(name);
        ASSERT_TRUE(culture.Ok()) << name;
        // Four year digits, although the C locale's own date format, %m/%d/%y, has two.
        EXPECT_EQ(culture.value.shortDatePattern, "MM/dd/yyyy");
        EXPECT_EQ(culture.value.longTimePattern, "HH:mm:ss");
    }
}

// scripts/setup.sh generates this locale for the tests.
TEST(CultureFromLocale, InstalledLocaleGivesItsFormatsAndNames) {
    ScopedEnvironment locale("LC_ALL", "de_DE.UTF-8");
    Result<DateTimeCulture> german = CultureFromLocale("");
    ASSERT_TRUE(german.Ok()) << german.error << ": run scripts/setup.sh";
    DateTime september{2015, 9, 16, 11, 59, 21};
    EXPECT_EQ(FormatDateTime(september, german.value.shortDatePattern, german.value), "16.09.2015");
    EXPECT_EQ(FormatDateTime(september, german.value.longTimePattern, german.value), "11:59:21");
    // Needs the German names for the day and the month; C3 A4 is "ä" in UTF-8.
    EXPECT_EQ(FormatDateTime({2016, 3, 2}, "dddd d. MMMM", german.value), "Mittwoch 2. M\xC3\xA4rz");
}

TEST(CultureFromLocale, EnvironmentNamesTheLocaleAndAMissingOneIsReported) {
    {
        ScopedEnvironment locale("LC_ALL", "C");
        EXPECT_EQ(CultureFromLocale("").value.shortDatePattern, "MM/dd/yyyy");
    }
    ScopedEnvironment locale("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(CultureFromLocale("").error, "The time locale \"xx_NOWHERE.UTF-8\" is not installed");
}

}  // namespace
}  // namespace kivo
