#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

// The culture-independent general format with 7 significant digits: the
// float's exact value rounded to 7 digits half away from zero, no trailing
// zeros, "-0" as "0", and exponent form ("5E-05", "1E+07") only when the
// rounded value is below 0.0001 or at least 10,000,000 in magnitude.
std::string FormatInvariantG7(float value);

// A decimal number in the culture-independent form: optional white space
// around it, an optional sign, digits with an optional point and exponent.
// Group separators, hexadecimal, infinities, NaN and values out of the
// float's range are refused.
std::optional<float> ParseInvariantFloat(std::string_view text);

// A decimal integer 0…255, optional white space around it and optional "+".
std::optional<std::uint8_t> ParseInvariantByte(std::string_view text);

std::string_view TrimWhiteSpace(std::string_view text);

}  // namespace kivo
