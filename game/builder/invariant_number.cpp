/*
 * Writes floats with up to seven significant digits and reads floats and bytes, with a point as
 * the decimal mark in every locale. FormatInvariantG7 settles NaN, infinities and zero first;
 * RoundToSignificantDigits then turns the magnitude into digits and an exponent, FixedNotation or
 * ExponentNotation lays them out, and the sign goes on last. The parsers trim white space and
 * return nullopt unless from_chars consumes all the rest.
 */
#include "game/builder/invariant_number.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kivo {
namespace {

constexpr int kSignificantDigits = 7;
// A float's exact decimal expansion has at most 112 significant digits, so a
// request for more gives exact digits that we round ourselves, away from zero.
constexpr int kExactFractionDigits = 120;

bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

struct RoundedDecimal {
    std::string digits;  // significant digits without trailing zeros
    int exponent = 0;    // of the first digit
};

RoundedDecimal RoundToSignificantDigits(double magnitude) {
    // One digit, the point, 120 fraction digits and an exponent such as "e-45" take 126
    // characters, so a float's magnitude fits.
    char buffer[kExactFractionDigits + 16];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                       kExactFractionDigits);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const auto exponentMark = text.find('e');
    int exponent = 0;
    // from_chars reads a minus sign but not a plus, so a plus is stepped over.
    std::from_chars(text.data() + exponentMark + 1 + (text[exponentMark + 1] == '+'), text.data() + text.size(),
                    exponent);

    std::string digits;
    digits += text[0];
    digits += text.substr(2, kSignificantDigits - 1);
    // Index 1 is the point, so index 8 holds the eighth significant digit, which decides the
    // rounding.
    if (text[2 + kSignificantDigits - 1] >= '5') {
        int i = kSignificantDigits - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i--] = '0';
        }
        // All seven digits were nines: 0.01f is stored as 0.00999999977…, so its digits become
        // 1000000 and the exponent goes from −3 to −2.
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    // The magnitude is not zero, so at least the first digit stays.
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, exponent};
}

std::string FixedNotation(const RoundedDecimal& rounded) {
    const int integerDigits = rounded.exponent + 1;
    // Digits "5" with exponent −2 give integerDigits −1, hence one extra zero: "0.05".
    if (integerDigits <= 0) {
        std::string text = "0.";
        text.append(-integerDigits, '0');
        return text + rounded.digits;
    }
    const int digitCount = static_cast<int>(rounded.digits.size());
    // Digits "12" with exponent 3 need four integer digits, so two zeros restore "1200".
    if (digitCount <= integerDigits) {
        return rounded.digits + std::string(integerDigits - digitCount, '0');
    }
    return rounded.digits.substr(0, integerDigits) + "." + rounded.digits.substr(integerDigits);
}

std::string ExponentNotation(const RoundedDecimal& rounded) {
    std::string text(1, rounded.digits[0]);
    if (rounded.digits.size() > 1) {
        text += '.';
        text += rounded.digits.substr(1);
    }
    const int magnitude = std::abs(rounded.exponent);
    text += rounded.exponent < 0 ? "E-" : "E+";
    // The exponent has at least two digits, as in "1E-05".
    if (magnitude < 10) {
        text += '0';
    }
    return text + std::to_string(magnitude);
}

}  // namespace

std::string FormatInvariantG7(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Negative zero also ends here and loses its sign.
    if (value == 0.0f) {
        return "0";
    }
    const RoundedDecimal rounded = RoundToSignificantDigits(std::fabs(static_cast<double>(value)));
    // Uses the exponent after rounding: 0.0001 and 1234567 stay fixed, 0.00001 and 10000000 do
    // not.
    const bool fixed = rounded.exponent > -5 && rounded.exponent < kSignificantDigits;
    std::string text = fixed ? FixedNotation(rounded) : ExponentNotation(rounded);
    if (value < 0) {
        text.insert(0, 1, '-');
    }
    return text;
}

std::optional<float> ParseInvariantFloat(std::string_view text) {
    text = TrimWhiteSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars would also take "inf" and "nan"; a number starts with a digit or the point.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) {
        return std::nullopt;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters, as in "1.5x", and values outside float's range, as in "1e50", are
    // refused.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::uint8_t> ParseInvariantByte(std::string_view text) {
    text = TrimWhiteSpace(text);
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
    }
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) {
        return std::nullopt;
    }
    // Wider than a byte, so that 300 is read whole and then refused by the check against 255.
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

std::string_view TrimWhiteSpace(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace kivo
