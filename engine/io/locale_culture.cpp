/*
 * Builds a DateTimeCulture from one of the system's time locales. CultureFromLocale settles the
 * name and opens the locale, and CultureOf reads its names and strftime formats.
 * PatternFromStrftime rewrites those formats in FormatDateTime's pattern language, taking
 * conversions from PatternFor and escaping the text between them. The C locale skips all this and
 * gets the invariant culture.
 */
#include "engine/io/locale_culture.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

namespace kivo {
namespace {

// The first variable that is set and not empty wins, so LC_ALL overrides the others, and an empty
// LC_ALL lets LC_TIME or LANG decide.
std::string EnvironmentTimeLocale() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return "C";
}

bool IsCLocale(const std::string& name) { return name == "C" || name == "POSIX" || name.starts_with("C."); }

// The pattern for one conversion; unpadded asks for the form without a leading zero.
std::string_view PatternFor(char conversion, bool unpadded) {
    switch (conversion) {
        case 'd': return unpadded ? "d" : "dd";
        case 'e': return "d";
        case 'm': return unpadded ? "M" : "MM";
        case 'Y': return "yyyy";
        case 'y': return "yy";
        case 'H': return unpadded ? "H" : "HH";
        case 'k': return "H";
        case 'I': return unpadded ? "h" : "hh";
        case 'l': return "h";
        case 'M': return unpadded ? "m" : "mm";
        case 'S': return unpadded ? "s" : "ss";
        case 'p':
        case 'P': return "tt";
        case 'b':
        case 'h': return "MMM";
        case 'B': return "MMMM";
        case 'a': return "ddd";
        case 'A': return "dddd";
        case 'D':
        case 'x': return "MM/dd/yy";
        case 'F': return "yyyy-MM-dd";
        case 'T':
        case 'X': return "HH:mm:ss";
        case 'R': return "HH:mm";
        case 'r': return "hh:mm:ss tt";
        case 'n': return "\n";
        case 't': return "\t";
        case '%': return "%";
        // An unknown conversion gives an empty view, so it vanishes from the pattern.
        default: return {};
    }
}

void AppendLiteral(std::string& pattern, char c) {
    // Letters, quotes and backslashes could be read as pattern syntax: a literal 'd' would print
    // the day, so it becomes "\d". Other bytes, including those of UTF-8 characters, stand for
    // themselves.
    bool special = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == '"' || c == '\\';
    if (special) pattern += '\\';
    pattern += c;
}

// Returns a copy, because the system's text may not outlive the locale or the next call.
std::string Info(nl_item item, locale_t locale) { return nl_langinfo_l(item, locale); }

DateTimeCulture CultureOf(locale_t locale) {
    // Starting from the invariant culture leaves a usable pattern wherever the locale's format
    // comes out empty.
    DateTimeCulture culture = InvariantCulture();
    std::string shortDate = PatternFromStrftime(Info(D_FMT, locale));
    std::string longTime = PatternFromStrftime(Info(T_FMT, locale));
    if (!shortDate.empty()) culture.shortDatePattern = shortDate;
    if (!longTime.empty()) culture.longTimePattern = longTime;
    culture.amDesignator = Info(AM_STR, locale);
    culture.pmDesignator = Info(PM_STR, locale);
    for (int i = 0; i < 12; ++i) {
        culture.monthNames[i] = Info(MON_1 + i, locale);
        culture.abbreviatedMonthNames[i] = Info(ABMON_1 + i, locale);
    }
    for (int i = 0; i < 7; ++i) {
        // DAY_1 is Sunday, which matches the order of dayNames.
        culture.dayNames[i] = Info(DAY_1 + i, locale);
        culture.abbreviatedDayNames[i] = Info(ABDAY_1 + i, locale);
    }
    return culture;
}

}  // namespace

// Turns "%d.%m.%Y" into "dd.MM.yyyy" and "%-d/%m" into "d/MM".
std::string PatternFromStrftime(std::string_view format) {
    std::string pattern;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            AppendLiteral(pattern, format[i]);
            continue;
        }
        bool unpadded = false;
        std::size_t j = i + 1;
        for (; j < format.size() && std::string_view("-_0^#").find(format[j]) != std::string_view::npos; ++j) {
            if (format[j] == '-' || format[j] == '_') unpadded = true;
        }
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
        if (j < format.size() && (format[j] == 'E' || format[j] == 'O')) ++j;
        // A format that ends inside a conversion loses that tail: "%H:%" gives "HH:".
        if (j >= format.size()) break;
        std::string_view replacement = PatternFor(format[j], unpadded);
        // These three stand for a character, not a field, so they go through the escaping.
        // PatternFor has an entry for each, so the first character exists.
        if (format[j] == '%' || format[j] == 'n' || format[j] == 't') {
            AppendLiteral(pattern, replacement[0]);
        } else {
            pattern += replacement;
        }
        // Leaves i on the conversion letter; the loop's own step moves past it.
        i = j;
    }
    return pattern;
}

Result<DateTimeCulture> CultureFromLocale(const std::string& localeName) {
    std::string name = localeName.empty() ? EnvironmentTimeLocale() : localeName;
    if (IsCLocale(name)) return Result<DateTimeCulture>::Success(InvariantCulture());
    // A separate locale object leaves the process's global locale untouched, and the mask asks for
    // the time category only.
    locale_t locale = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return Result<DateTimeCulture>::Failure("The time locale \"" + name + "\" is not installed");
    }
    DateTimeCulture culture = CultureOf(locale);
    freelocale(locale);
    return Result<DateTimeCulture>::Success(std::move(culture));
}

}  // namespace kivo
