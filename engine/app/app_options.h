#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/io/date_time.h"

namespace kivo {

inline constexpr double kDefaultHeadlessSeconds = 5.0;

// How `kivo` was asked to run, from its command line.
struct AppOptions {
    std::string dataDir;     // empty: the platform's data folder
    std::string contentDir;  // the built content; empty: the game's default
    int width = 1280;     // the window, or the screen of a headless run
    int height = 800;
    bool fullscreen = false;
    std::string launchMode;  // empty: the game's default
    bool creator = false;
    int notch = 0;  // pixels of safe-area inset at each side of a landscape screen
    // The date the game sees (the season follows it), the clock's time of day kept; none: today.
    std::optional<DateTime> date;
    bool headless = false;
    std::string script;
    std::string frameStats;
    std::string demo;
    // Game seconds to run for. None: a window runs until it is closed, a headless run
    // without a script for kDefaultHeadlessSeconds; either ends early when the game quits.
    std::optional<double> seconds;
    bool help = false;
};

// The arguments after the program's name. Values follow their option as the next argument
// or after '=' (`--size 800x600`, `--size=800x600`).
Result<AppOptions> ParseAppOptions(std::span<const std::string_view> arguments);
Result<AppOptions> ParseAppOptions(int argc, const char* const* argv);

// The options, one a line, for --help and after a command-line error.
std::string AppUsage();

}  // namespace kivo
