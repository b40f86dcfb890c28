#pragma once

#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/io/date_format.h"

namespace kivo {

// The date and time conventions of an installed C library locale; "" stands for the one the
// environment names for times (LC_ALL, else LC_TIME, else LANG). The C and POSIX locales give
// the invariant culture rather than their two-digit-year "%m/%d/%y".
Result<DateTimeCulture> CultureFromLocale(const std::string& localeName);

// A strftime format, such as a locale's D_FMT or T_FMT, in FormatDateTime's pattern language.
// Padding flags are kept ("%-d" gives "d"); conversions without a counterpart are dropped.
std::string PatternFromStrftime(std::string_view format);

}  // namespace kivo
