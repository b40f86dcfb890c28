/*
 * Does calendar arithmetic on local wall-clock times and supplies the current time. Now() asks one
 * process-wide source that can be replaced, and falls back to the system clock while that source
 * is empty. FirstFreeSecond steps forward with NextSecond until the caller's predicate accepts a
 * moment.
 */
#include "engine/io/date_time.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace kivo {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Built on first use, so it is ready even for a call made during static initialization.
NowSource& CurrentSource() {
    static NowSource source;
    return source;
}

}  // namespace

int DayOfWeek(const DateTime& date) {
    using namespace std::chrono;
    year_month_day day{year(date.year), month(static_cast<unsigned>(date.month)),
                       std::chrono::day(static_cast<unsigned>(date.day))};
    return static_cast<int>(weekday(sys_days(day)).c_encoding());
}

DateTime NextSecond(DateTime time) {
    time.millisecond = 0;
    if (++time.second < 60) return time;
    time.second = 0;
    if (++time.minute < 60) return time;
    time.minute = 0;
    if (++time.hour < 24) return time;
    time.hour = 0;
    // The carry depends on the year: the second after 2015-02-28 23:59:59 makes day 29, which is
    // past 28, so it becomes March 1; in 2016 day 29 stands.
    if (++time.day <= DaysInMonth(time.year, time.month)) return time;
    time.day = 1;
    if (++time.month <= 12) return time;
    time.month = 1;
    ++time.year;
    return time;
}

DateTime FirstFreeSecond(DateTime moment, const std::function<bool(const DateTime&)>& taken) {
    while (taken(moment)) moment = NextSecond(moment);
    return moment;
}

DateTime SystemNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // tm counts years from 1900 and months from 0. Nanoseconds are cut, not rounded, so
    // milliseconds stay within 999.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min,         local.tm_sec,     static_cast<int>(now.tv_nsec / 1000000)};
}

DateTime Now() {
    const NowSource& source = CurrentSource();
    return source ? source() : SystemNow();
}

void SetNowSource(NowSource source) { CurrentSource() = std::move(source); }

}  // namespace kivo
