/*
 * Reads the command line from left to right into a LaunchOptions that starts with the defaults.
 * The first bad argument ends the parse with a message, and a repeated option overwrites its
 * earlier value.
 */
#include "kivo/launch_options.h"

#include <charconv>
#include <cmath>

namespace kivo {
namespace {

std::optional<double> PositiveSeconds(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "5s" stops before the end and is refused, as is an empty
    // text. The finite check is needed because from_chars also accepts "inf" and "nan".
    if (status != std::errc() || stop != end || !std::isfinite(value) || value <= 0.0) return std::nullopt;
    return value;
}

}  // namespace

// The mode names are written out by hand, while parsing relies on LaunchModeFromName, so a change
// to the modes must be made here too.
std::string LaunchUsage() {
    return "usage: kivo [--headless] [--seconds N] [--launch-mode Normal|ClearAllProgress|"
           "CheatProgessWithMostStuffUnlocked|TestPortOfVersion1Saves] [--data-dir DIR] [--content DIR]\n"
           "       kivo piece dump FILE\n";
}

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& arguments, std::string& error) {
    LaunchOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--headless") {
            options.headless = true;
            continue;
        }
        // Checked before the value, so an unknown option at the very end is reported as unknown
        // and not as lacking a value.
        if (option != "--seconds" && option != "--launch-mode" && option != "--data-dir" && option != "--content") {
            error = "unknown option \"" + option + "\"";
            return std::nullopt;
        }
        if (i + 1 == arguments.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        // Steps past the value, so the loop does not read it as an option. The next argument is
        // taken as the value even if it starts with dashes.
        const std::string& value = arguments[++i];
        if (option == "--seconds") {
            const std::optional<double> seconds = PositiveSeconds(value);
            if (!seconds) {
                error = "--seconds needs a positive number, not \"" + value + "\"";
                return std::nullopt;
            }
            options.seconds = *seconds;
        } else if (option == "--launch-mode") {
            const std::optional<KivoZazivuzeLaunchMode> mode = LaunchModeFromName(value);
            if (!mode) {
                error = "unknown launch mode \"" + value + "\"";
                return std::nullopt;
            }
            options.launchMode = *mode;
        } else if (option == "--data-dir") {
            options.dataDir = value;
        } else {
            // Only --content can get here, because the check above has turned away other names.
            options.contentDir = value;
        }
    }
    return options;
}

}  // namespace kivo
