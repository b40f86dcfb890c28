/*
 * Checks weekday numbers, with Wednesday as 3 and Saturday as 6, and a clock whose source can be
 * replaced.
 */
#include "engine/io/date_time.h"

#include <ctime>

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(DateTime, DayOfWeekFollowsTheGregorianCalendar) {
    EXPECT_EQ(DayOfWeek({2015, 9, 16}), 3);
    EXPECT_EQ(DayOfWeek({2000, 1, 1}), 6);
    EXPECT_EQ(DayOfWeek({2024, 2, 29}), 4);
    // 1900 was no leap year; counting a 29 February would make this Friday.
    EXPECT_EQ(DayOfWeek({1900, 3, 1}), 4);
}

TEST(DateTime, NowReadsTheSetSourceAndFallsBackToTheSystemClock) {
    SetNowSource([] { return DateTime{2015, 9, 16, 11, 59, 21, 45}; });
    EXPECT_EQ(Now(), (DateTime{2015, 9, 16, 11, 59, 21, 45}));
    EXPECT_EQ(Now().month, 9);

    // Null removes the source, so later tests see real time too.
    SetNowSource(nullptr);
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    DateTime now = Now();
    // tm counts years from 1900 and months from 0.
    EXPECT_EQ(now.year, local.tm_year + 1900);
    EXPECT_EQ(now.month, local.tm_mon + 1);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LT(now.millisecond, 1000);
}

}  // namespace
}  // namespace kivo
