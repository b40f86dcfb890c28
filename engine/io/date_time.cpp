/*
 * Local time comes from the system clock or from a replaceable source that is consulted on each
 * call, and weekdays come from the std::chrono calendar.
 */
#include "engine/io/date_time.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace kivo {
namespace {

NowSource& CurrentSource() {
    static NowSource source;
    return source;
}

}  // namespace

// The month must be 1 to 12; a day past the month's end counts on into the next month.
int DayOfWeek(const DateTime& date) {
    using namespace std::chrono;
    year_month_day day{year(date.year), month(static_cast<unsigned>(date.month)),
                       std::chrono::day(static_cast<unsigned>(date.day))};
    return static_cast<int>(weekday(sys_days(day)).c_encoding());
}

DateTime SystemNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // tm counts years from 1900 and months from 0.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min,         local.tm_sec,     static_cast<int>(now.tv_nsec / 1000000)};
}

DateTime Now() {
    const NowSource& source = CurrentSource();
    return source ? source() : SystemNow();
}

void SetNowSource(NowSource source) { CurrentSource() = std::move(source); }

}  // namespace kivo
