// C++20 library parts this toolchain's libc++ lacks (README.md). Only where it lacks them:
// a libc++ that has them gets nothing from here.
#pragma once

#include <version>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION)

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

namespace std {

#if !defined(__cpp_lib_bit_cast)
// The constraint takes the overload away for types of different size or with non-trivial copying,
// instead of failing inside the body.
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    // The compiler builtin also works in constant expressions, which a memcpy would not.
    return __builtin_bit_cast(To, from);
}
#endif

namespace kivo_compat {

// Writes all of the text or none of it, without a terminating zero, as to_chars does. Text that
// does not fit, or a negative length from a failed snprintf, gives last and value_too_large.
inline to_chars_result Copy(char* first, char* last, const char* text, int length) {
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc()};
}

// The shortest text that reads back as value, fixed or scientific, whichever is shorter.
template <class T>
to_chars_result Shortest(char* first, char* last, T value) {
    char scientific[64];
    int length = 0;
    // Tries one significant digit, then two, up to 17, which is enough for any double. The check
    // casts back to T, so the float 0.1f is content with "1e-01" instead of needing the digits of
    // its double value. A NaN never equals itself and simply runs through the loop.
    for (int digits = 1; digits <= 17; ++digits) {
        length = snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (static_cast<T>(strtod(scientific, nullptr)) == value) break;
    }
    const char* mark = strchr(scientific, 'e');
    if (mark == nullptr) return Copy(first, last, scientific, length);  // inf, nan
    const int exponent = atoi(mark + 1);
    // Counts the digits before the 'e' to find how many decimals fixed notation needs: 0.1 has one
    // digit and exponent -1, so 1 - 1 + 1 = 1 decimal and "0.1". Large values would go negative
    // and are held at 0.
    int significant = 0;
    for (const char* c = scientific; c < mark; ++c) significant += *c >= '0' && *c <= '9';
    char fixed[400];
    const int fixedLength =
        snprintf(fixed, sizeof fixed, "%.*f", max(0, significant - 1 - exponent), static_cast<double>(value));
    // A tie goes to fixed: 10000 is five characters, as is "1e+04". 100000 takes six against five
    // and stays "1e+05".
    if (fixedLength <= length) return Copy(first, last, fixed, fixedLength);
    return Copy(first, last, scientific, length);
}

// value is written only on success; on either error the caller's variable keeps what it had.
template <class T>
from_chars_result Parse(const char* first, const char* last, T& value) {
    // strtod would skip leading blanks and accept a plus sign, which from_chars must not, so the
    // first character after an optional minus is checked here. An empty range and a lone "-" both
    // end up with start == last. The letters let inf and nan through.
    const char* start = first + (first < last && *first == '-');
    if (start == last || !(isdigit(static_cast<unsigned char>(*start)) || *start == '.' || *start == 'i' ||
                           *start == 'I' || *start == 'n' || *start == 'N')) {
        return {first, errc::invalid_argument};
    }
    // The range need not end in a zero, which strtod relies on, so it is copied. Offsets into the
    // copy equal offsets from first, which is how the returned pointers are worked out.
    string text(first, last);
    // strtod reads hexadecimal after "0x"; from_chars stops at the x.
    if (const size_t x = text.find_first_of("xX"); x != string::npos) text.resize(x);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // be mistaken for one.
    errno = 0;
    // A float is read by strtof so that it is rounded once and its own range, not that of double,
    // decides about ERANGE.
    const T parsed = is_same_v<T, float> ? strtof(text.c_str(), &end) : strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - text.c_str()), errc::result_out_of_range};
    value = parsed;
    return {first + (end - text.c_str()), errc()};
}

inline to_chars_result Format(char* first, char* last, double value, chars_format format, int precision) {
    char text[400];
    const char* pattern = format == chars_format::fixed ? "%.*f" : format == chars_format::scientific ? "%.*e" : "%.*g";
    return Copy(first, last, text, snprintf(text, sizeof text, pattern, precision, value));
}

}  // namespace kivo_compat

inline to_chars_result to_chars(char* first, char* last, double value) {
    return kivo_compat::Shortest(first, last, value);
}
// Passing the value on as a float matters: widened to double, 0.1f would come out as
// "0.10000000149011612".
inline to_chars_result to_chars(char* first, char* last, float value) {
    return kivo_compat::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    return kivo_compat::Format(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    return kivo_compat::Format(first, last, value, format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return kivo_compat::Parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return kivo_compat::Parse(first, last, value);
}

namespace ranges {

template <class Range, class T>
auto find(Range&& range, const T& value) {
    return std::find(std::begin(range), std::end(range), value);
}

// std::ref keeps the algorithm from copying the predicate, and it calls through std::invoke, so a
// pointer to a member works as a predicate too.
template <class Range, class Predicate>
auto find_if(Range&& range, Predicate predicate) {
    return std::find_if(std::begin(range), std::end(range), std::ref(predicate));
}

template <class Range1, class Range2, class Predicate = std::equal_to<>>
bool equal(Range1&& a, Range2&& b, Predicate predicate = {}) {
    // With both ends given, ranges of different length compare unequal instead of the second being
    // read past its end.
    return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b), std::ref(predicate));
}

}  // namespace ranges
}  // namespace std

#endif
