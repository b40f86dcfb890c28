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

// The system clock's local date and time, whatever the source.
DateTime SystemNow();

// The local date and time now, as the current source tells it.
DateTime Now();

// Where Now() reads the time from: the system clock in the local time zone unless a test or
// a scripted run sets another source; an empty source restores the system clock.
using NowSource = std::function<DateTime()>;
void SetNowSource(NowSource source);

}  // namespace kivo
