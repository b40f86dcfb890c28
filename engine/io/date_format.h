#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/io/date_time.h"

namespace kivo {

// How a language writes dates and times, in the pattern language of FormatDateTime.
struct DateTimeCulture {
    std::string shortDatePattern;
    std::string longTimePattern;
    std::string amDesignator;
    std::string pmDesignator;
    std::array<std::string, 12> monthNames;
    std::array<std::string, 12> abbreviatedMonthNames;
    std::array<std::string, 7> dayNames;  // from Sunday
    std::array<std::string, 7> abbreviatedDayNames;
};

// Culture-independent English conventions: "MM/dd/yyyy" and "HH:mm:ss".
const DateTimeCulture& InvariantCulture();

// Formats with a custom pattern such as "yyyyMMdd_HHmmss":
//   yy two-digit year, y without padding, yyy… the year padded to as many digits;
//   M/MM month, MMM/MMMM its abbreviated/full name; d/dd day, ddd/dddd the weekday's name;
//   H/HH 24-hour, h/hh 12-hour clock; m/mm minute; s/ss second; f… fractions of a second;
//   t/tt the first letter of / the whole AM or PM designator;
//   'text' or "text" literal, \c the character c; any other character stands for itself.
std::string FormatDateTime(const DateTime& time, std::string_view pattern,
                           const DateTimeCulture& culture = InvariantCulture());

// The device's conventions: taken from the environment's time locale (LC_ALL, LC_TIME, LANG)
// on first use, the invariant ones for the C locale or one that is not installed.
const DateTimeCulture& DeviceCulture();
void SetDeviceCulture(DateTimeCulture culture);

// The device's short date ("09/16/2015") and long time ("11:59:21") of a moment.
std::string ShortDateString(const DateTime& time);
std::string LongTimeString(const DateTime& time);

}  // namespace kivo
