#pragma once

#include <functional>

namespace kivo {

// A local calendar date and wall-clock time (Gregorian calendar).
struct DateTime {
    int year = 1;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// 0 for Sunday to 6 for Saturday.
int DayOfWeek(const DateTime& date);

// One second on, its milliseconds dropped, over the ends of minutes, days, months and years.
DateTime NextSecond(DateTime time);

// The first second from the moment on that is not taken. What is named after the second it was
// written in takes the next free one, so that nothing written in the same second replaces another.
DateTime FirstFreeSecond(DateTime moment, const std::function<bool(const DateTime&)>& taken);

// The system clock's local date and time, whatever the source.
DateTime SystemNow();

// The local date and time now, as the current source tells it.
DateTime Now();

// Where Now() reads the time from: the system clock in the local time zone unless a test or
// a scripted run sets another source; an empty source restores the system clock.
using NowSource = std::function<DateTime()>;
void SetNowSource(NowSource source);

}  // namespace kivo
