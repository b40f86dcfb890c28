#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "kivo/headless_run.h"
#include "kivo/launch_options.h"
#include "kivo/piece_dump.h"

int main(int argc, char** argv) {
    if (argc >= 3 && std::string_view(argv[1]) == "piece" && std::string_view(argv[2]) == "dump") {
        if (argc != 4) {
            std::cerr << "usage: kivo piece dump FILE\n";
            return 2;
        }
        return kivo::PieceDump(argv[3], std::cout, std::cerr);
    }
    std::string error;
    auto options = kivo::ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "kivo: " << error << "\n" << kivo::LaunchUsage();
        return 2;
    }
    if (options->contentDir.empty()) options->contentDir = KIVO_DEFAULT_CONTENT_DIR;
    if (!options->headless) kivo::Log::Info("Kivo has no window yet; running headless.");
    return kivo::RunHeadless(*options);
}
