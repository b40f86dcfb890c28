/*
 * Turns a DateTime into text by walking a pattern in which runs of field letters become numbers or
 * names and the rest is copied or unquoted. Names and AM/PM designators come from a culture passed
 * in by the caller. The short date and long time helpers use the device culture, which is kept in
 * one shared slot, filled from the locale on first use or set beforehand.
 */
#include "engine/io/date_format.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/io/locale_culture.h"

namespace kivo {
namespace {

// The width pads but never cuts a longer number: 5 at width 2 gives "05", 123 gives "123".
std::string Digits(long long value, int minimumWidth) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", minimumWidth, value);
    return buffer;
}

// Out-of-range fields pick a name instead of reading past the tables.
std::size_t Wrapped(int value, int count) { return static_cast<std::size_t>(((value % count) + count) % count); }

// Cuts rather than rounds, and pads with zeros past the milliseconds: 45 ms gives "04" for two
// digits and "0450000" for seven.
std::string Fraction(int millisecond, int digits) {
    std::string thousandths = Digits(Wrapped(millisecond, 1000), 3);
    if (digits <= 3) return thousandths.substr(0, static_cast<std::size_t>(digits));
    return thousandths + std::string(static_cast<std::size_t>(digits - 3), '0');
}

std::string Field(const DateTime& t, char letter, int count, const DateTimeCulture& culture) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    const std::string& designator = t.hour < 12 ? culture.amDesignator : culture.pmDesignator;
    switch (letter) {
        case 'y':
            // Year 2005 gives "5" for y and "05" for yy; longer runs print the whole year, padded
            // to the run's length.
            if (count <= 2) return Digits(t.year % 100, count);
            return Digits(t.year, count);
        case 'M':
            if (count <= 2) return Digits(t.month, count);
            // Months count from 1 and the tables from 0; a month of 0 wraps to December.
            if (count == 3) return culture.abbreviatedMonthNames[Wrapped(t.month - 1, 12)];
            return culture.monthNames[Wrapped(t.month - 1, 12)];
        case 'd':
            if (count <= 2) return Digits(t.day, count);
            if (count == 3) return culture.abbreviatedDayNames[Wrapped(DayOfWeek(t), 7)];
            return culture.dayNames[Wrapped(DayOfWeek(t), 7)];
        case 'H': return Digits(t.hour, std::min(count, 2));
        case 'h': return Digits(hour12, std::min(count, 2));
        case 'm': return Digits(t.minute, std::min(count, 2));
        case 's': return Digits(t.second, std::min(count, 2));
        case 'f': return Fraction(t.millisecond, std::min(count, 7));
        case 't': return count == 1 ? designator.substr(0, 1) : designator;
        default: return {};
    }
}

// Must list the same letters as the switch in Field: one missing there would vanish from the
// output, one missing here would be copied as plain text.
bool IsFieldLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 'f' || c == 't';
}

DateTimeCulture MakeInvariantCulture() {
    return DateTimeCulture{
        "MM/dd/yyyy",
        "HH:mm:ss",
        "AM",
        "PM",
        {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
         "November", "December"},
        {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
        {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    };
}

std::optional<DateTimeCulture>& DeviceCultureSlot() {
    static std::optional<DateTimeCulture> culture;
    return culture;
}

}  // namespace

const DateTimeCulture& InvariantCulture() {
    static const DateTimeCulture culture = MakeInvariantCulture();
    return culture;
}

// The length of a run of one letter picks the field's form, so "d/M/yy" for 5 March 2024 gives
// "5/3/24". Separators are copied as they stand, not taken from the culture.
std::string FormatDateTime(const DateTime& time, std::string_view pattern, const DateTimeCulture& culture) {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (IsFieldLetter(c)) {
            std::size_t end = pattern.find_first_not_of(c, i);
            if (end == std::string_view::npos) end = pattern.size();
            out += Field(time, c, static_cast<int>(end - i), culture);
            i = end;
        } else if (c == '\'' || c == '"') {
            std::size_t end = pattern.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            // A backslash makes the next character literal, even a field letter or quote; a lone
            // one at the end is copied itself.
            out += pattern[i + 1];
            i += 2;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

const DateTimeCulture& DeviceCulture() {
    std::optional<DateTimeCulture>& slot = DeviceCultureSlot();
    // A failed lookup also fills the slot, so the warning is logged once and the locale is not
    // asked again.
    if (!slot) {
        Result<DateTimeCulture> fromLocale = CultureFromLocale("");
        if (!fromLocale.Ok()) Log::Warning(fromLocale.error + "; dates use the invariant format");
        slot = fromLocale.Ok() ? std::move(fromLocale.value) : InvariantCulture();
    }
    return *slot;
}

// Replaces the slot's content, so a reference obtained earlier from DeviceCulture shows the new
// culture. Called before first use, it spares the locale lookup.
void SetDeviceCulture(DateTimeCulture culture) { DeviceCultureSlot() = std::move(culture); }

std::string ShortDateString(const DateTime& time) {
    const DateTimeCulture& culture = DeviceCulture();
    return FormatDateTime(time, culture.shortDatePattern, culture);
}

std::string LongTimeString(const DateTime& time) {
    const DateTimeCulture& culture = DeviceCulture();
    return FormatDateTime(time, culture.longTimePattern, culture);
}

}  // namespace kivo
