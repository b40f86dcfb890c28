/*
 * Runs dates through custom patterns, then through the short date and long time strings that
 * follow the device culture. Table rows go straight to FormatDateTime. The fixture tests turn
 * strftime formats into patterns, install them with SetDeviceCulture, which is shared state, and
 * read them back through ShortDateString and LongTimeString.
 */
#include "engine/io/date_format.h"

#include <gtest/gtest.h>

#include "engine/io/locale_culture.h"

namespace kivo {
namespace {

struct FormatCase {
    DateTime time;
    const char* pattern;
    const char* expected;
};

class Format : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Format, WritesTheFieldsOfThePattern) {
    EXPECT_EQ(FormatDateTime(GetParam().time, GetParam().pattern), GetParam().expected) << GetParam().pattern;
}

const DateTime kSeptember{2015, 9, 16, 11, 59, 21, 45};
const DateTime kJanuaryMidnight{2024, 1, 5, 0, 3, 9, 7};

// Fractions are cut, not rounded: 45 ms gives 045, then 04 for ff and 0 for f, while fffff pads to
// 04500. With h, hour 0 reads 12 and 13 reads 1. An unclosed quote runs to the end of the pattern.
INSTANTIATE_TEST_SUITE_P(
    Table, Format,
    ::testing::Values(FormatCase{kSeptember, "yyyyMMdd_HHmmss", "20150916_115921"},
                      FormatCase{kJanuaryMidnight, "yyyyMMdd_HHmmss", "20240105_000309"},
                      FormatCase{kJanuaryMidnight, "M/d/yy h:mm tt", "1/5/24 12:03 AM"},
                      FormatCase{DateTime{2024, 1, 5, 13}, "h t|hh tt|H", "1 P|01 PM|13"},
                      FormatCase{DateTime{2024, 1, 5, 12}, "h tt", "12 PM"},
                      FormatCase{kJanuaryMidnight, "dddd, MMMM d", "Friday, January 5"},
                      FormatCase{kSeptember, "ddd dd MMM", "Wed 16 Sep"},
                      FormatCase{kSeptember, "ss.fff|ss.ff|ss.f|fffff", "21.045|21.04|21.0|04500"},
                      FormatCase{DateTime{2005, 3, 4}, "y|yy|yyy|yyyyy", "5|05|2005|02005"},
                      FormatCase{kSeptember, "'Day' d \\y\"ear\" yyyy %", "Day 16 year 2015 %"},
                      FormatCase{kSeptember, "'unclosed", "unclosed"}));

class DeviceFormats : public ::testing::Test {
protected:
    // The culture outlives a test, so it is put back for whichever test runs next.
    void TearDown() override { SetDeviceCulture(InvariantCulture()); }

    static DateTimeCulture CultureWith(const char* dateFormat, const char* timeFormat) {
        // Starting from the invariant culture keeps its names and AM/PM texts, which %r needs
        // below.
        DateTimeCulture culture = InvariantCulture();
        culture.shortDatePattern = PatternFromStrftime(dateFormat);
        culture.longTimePattern = PatternFromStrftime(timeFormat);
        return culture;
    }
};

TEST_F(DeviceFormats, InvariantByDefault) {
    SetDeviceCulture(InvariantCulture());
    EXPECT_EQ(ShortDateString(kSeptember), "09/16/2015");
    EXPECT_EQ(LongTimeString(kSeptember), "11:59:21");
}

TEST_F(DeviceFormats, FollowTheLocaleFormats) {
    SetDeviceCulture(CultureWith("%d.%m.%Y", "%T"));
    EXPECT_EQ(ShortDateString(kSeptember), "16.09.2015");
    EXPECT_EQ(LongTimeString(kSeptember), "11:59:21");

    SetDeviceCulture(CultureWith("%m/%d/%Y", "%r"));
    EXPECT_EQ(ShortDateString(kJanuaryMidnight), "01/05/2024");
    EXPECT_EQ(LongTimeString(kJanuaryMidnight), "12:03:09 AM");
}

}  // namespace
}  // namespace kivo
