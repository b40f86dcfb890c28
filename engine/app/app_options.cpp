/*
 * Turns the command line into AppOptions by way of one table, whose rows pair an option's name and
 * help with the function that checks its value and stores it. ParseAppOptions looks each argument
 * up there, finds its value and applies it, stopping at the first problem; once everything is
 * read, CheckCombination judges the options together. AppUsage lists the same table, so a new row
 * is both parsed and shown in the help, while the synopsis lines above that list are written by
 * hand.
 */
#include "engine/app/app_options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/app/quoted.h"

namespace kivo {
namespace {

constexpr int kMaxScreenSide = 16384;

struct OptionDefinition {
    std::string_view name;
    std::string_view valueName;  // empty: a flag
    std::string_view help;
    // Returns an error message, or empty.
    std::function<std::string(AppOptions&, std::string_view)> apply;
};

// Succeeds only when the number takes up the entire text: "800x2" stops at the x and fails, as do
// an empty text, a leading space or plus sign, and a number too large for its type. A minus sign
// gets through, so callers check the range themselves.
template <class Number>
bool ParseWhole(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

std::string ParseSize(AppOptions& options, std::string_view text) {
    const std::string problem = "--size wants WIDTHxHEIGHT in pixels, like 1280x800, not " + Quoted(text);
    const auto cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) return problem;
    int width = 0;
    int height = 0;
    // The split is at the first x, so "1280x800x2" leaves "800x2" as the height and is refused
    // here.
    if (!ParseWhole(text.substr(0, cross), width) || !ParseWhole(text.substr(cross + 1), height)) return problem;
    if (width < 1 || height < 1 || width > kMaxScreenSide || height > kMaxScreenSide) {
        return "--size: each side must be 1 to " + std::to_string(kMaxScreenSide) + " pixels, not " + Quoted(text);
    }
    // Stored only once both sides have passed, so a refused size leaves the options as they were.
    options.width = width;
    options.height = height;
    return {};
}

std::string ParseNotch(AppOptions& options, std::string_view text) {
    int pixels = 0;
    if (!ParseWhole(text, pixels) || pixels < 0) return "--notch wants a whole number of pixels, not " + Quoted(text);
    options.notch = pixels;
    return {};
}

std::string ParseSeconds(AppOptions& options, std::string_view text) {
    double seconds = 0.0;
    // from_chars also reads "inf" and "nan", hence the isfinite test; fractions and exponents such
    // as 1e3 are accepted.
    if (!ParseWhole(text, seconds) || !std::isfinite(seconds) || seconds <= 0.0) {
        return "--seconds wants a number of seconds above 0, not " + Quoted(text);
    }
    options.seconds = seconds;
    return {};
}

// The month must be 1 to 12, as it indexes the table. February has 29 days in 2024 and 2000, but
// 28 in 2023 and in 1900, a century not divisible by 400.
int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string ParseDate(AppOptions& options, std::string_view text) {
    const std::string problem = "--date wants YYYY-MM-DD, like 2024-07-01, not " + Quoted(text);
    DateTime date;
    // The length is tested first, which keeps the indexing and the substr calls inside the text.
    // It also makes the zeros compulsory: "2024-7-1" has only eight characters and is refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !ParseWhole(text.substr(0, 4), date.year) ||
        !ParseWhole(text.substr(5, 2), date.month) || !ParseWhole(text.substr(8, 2), date.day)) {
        return problem;
    }
    // The month's range is checked before DaysInMonth is called with it.
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysInMonth(date.year, date.month)) {
        return problem;
    }
    options.date = date;
    return {};
}

// The value is ignored: ParseAppOptions has already refused one given to a flag.
auto Flag(bool AppOptions::*field) {
    return [field](AppOptions& options, std::string_view) {
        options.*field = true;
        return std::string();
    };
}

// The lambda keeps a view of the option's name, not a copy, so pass a literal or other text that
// lives as long as the table.
auto Text(std::string AppOptions::*field, std::string_view option) {
    return [field, option](AppOptions& options, std::string_view value) {
        if (value.empty()) return std::string(option) + " needs a value";
        options.*field = std::string(value);
        return std::string();
    };
}

const std::vector<OptionDefinition>& Definitions() {
    // Built on the first call and never changed, so the pointers FindOption hands out stay valid.
    static const std::vector<OptionDefinition> definitions = {
        {"--data-dir", "DIR", "the folder of the player's data (preferences, pieces, photos)",
         Text(&AppOptions::dataDir, "--data-dir")},
        {"--content", "DIR", "the built content (its catalog.json and assets)", Text(&AppOptions::contentDir, "--content")},
        {"--size", "WxH", "window or headless screen size in pixels (default 1280x800)", ParseSize},
        {"--fullscreen", "", "fill the display",
         Flag(&AppOptions::fullscreen)},
        {"--launch-mode", "MODE", "the start-up scene's launch mode",
         Text(&AppOptions::launchMode, "--launch-mode")},
        {"--creator", "", "creator mode: designers export their boards as patterns",
         Flag(&AppOptions::creator)},
        {"--date", "YYYY-MM-DD", "the date the game sees, the season with it (default today)", ParseDate},
        {"--notch", "PIXELS", "simulate a notch: the safe area leaves PIXELS free at each side", ParseNotch},
        {"--headless", "", "run without a window at a fixed step",
         Flag(&AppOptions::headless)},
        {"--script", "FILE", "run an automation script, headless or in a window in real time",
         Text(&AppOptions::script, "--script")},
        {"--demo", "DIR", "play the built-in demo in DIR/data and write its screenshots to DIR (with --headless)",
         Text(&AppOptions::demo, "--demo")},
        {"--frame-stats", "FILE", "write one line per frame: frame, game time, logic ms, render ms",
         Text(&AppOptions::frameStats, "--frame-stats")},
        {"--seconds", "SECONDS", "stop after this many seconds of game time (headless default: 5)", ParseSeconds},
        {"--help", "", "show this help",
         Flag(&AppOptions::help)},
    };
    return definitions;
}

// Names must match in full, with no abbreviations; null when no row has the name.
const OptionDefinition* FindOption(std::string_view name) {
    if (name == "-h") name = "--help";
    for (const OptionDefinition& option : Definitions()) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// Options that make no sense together, checked once everything is read.
std::string CheckCombination(const AppOptions& o) {
    if (!o.script.empty() && !o.demo.empty()) return "--script and --demo cannot run together";
    if (!o.demo.empty() && !o.headless) return "--demo runs without a window: add --headless";
    if (!o.demo.empty() && !o.dataDir.empty()) return "--demo plays in a data folder of its own, DIR/data: drop --data-dir";
    if (o.fullscreen && o.headless) return "--fullscreen needs a window: drop --headless";
    if (o.seconds && (!o.script.empty() || !o.demo.empty())) {
        return "--seconds does not go with --script or --demo: the script decides when the run ends";
    }
    // The notch is taken off both sides: on 1280 pixels, 640 leaves nothing and is refused, while
    // 639 leaves two.
    if (o.notch * 2 >= o.width) {
        return "--notch " + std::to_string(o.notch) + " leaves no safe area on a screen " + std::to_string(o.width) +
               " pixels wide";
    }
    return {};
}

}  // namespace

Result<AppOptions> ParseAppOptions(std::span<const std::string_view> arguments) {
    Result<AppOptions> result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        std::string_view inlineValue;
        bool hasInlineValue = false;
        if (const auto equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
            // The value is cut out before the argument is shortened to its name. Only the first
            // equals sign splits, so a value may contain others.
            inlineValue = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
            // Kept apart from the value because that may be empty: "--size=" hands an empty text
            // to ParseSize instead of taking the next argument.
            hasInlineValue = true;
        }
        const OptionDefinition* option = FindOption(argument);
        if (option == nullptr) {
            result.error = argument.starts_with("-") ? "unknown option " + std::string(argument)
                                                     : "unexpected argument " + Quoted(argument);
            return result;
        }
        std::string_view value;
        if (option->valueName.empty()) {
            if (hasInlineValue) {
                result.error = std::string(option->name) + " takes no value";
                return result;
            }
        } else if (hasInlineValue) {
            value = inlineValue;
        } else if (i + 1 < arguments.size()) {
            // Moves the index on as well, so the loop does not read the value as an option.
            value = arguments[++i];
        } else {
            result.error = std::string(option->name) + " needs a value (" + std::string(option->valueName) + ")";
            return result;
        }
        // Options are applied in the order given, so a repeated one overwrites the earlier value.
        result.error = option->apply(result.value, value);
        if (!result.Ok()) return result;
    }
    // Asking for help skips this check, so "--help --demo DIR" is not told to add --headless. An
    // argument refused in the loop is still reported.
    if (!result.value.help) result.error = CheckCombination(result.value);
    return result;
}

Result<AppOptions> ParseAppOptions(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    // Starts at 1 to pass over the program's name.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return ParseAppOptions(arguments);
}

std::string AppUsage() {
    std::string usage =
        "usage: kivo [OPTIONS]\n"
        "       kivo [--headless] --script FILE [--data-dir DIR] [--size WxH] [--launch-mode MODE] [--frame-stats FILE]\n"
        "       kivo --headless --demo DIR\n"
        "       kivo piece dump FILE\n"
        "options:\n";
    for (const OptionDefinition& option : Definitions()) {
        std::string left(2, ' ');
        left += option.name;
        if (!option.valueName.empty()) {
            left += ' ';
            left += option.valueName;
        }
        // Pads to a help column at 24, with at least two spaces after a longer entry: "  --size
        // WxH" is 12 characters and gets 12 more.
        left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
        usage += left;
        usage += option.help;
        usage += '\n';
    }
    return usage;
}

}  // namespace kivo
