/*
 * Picks what the program does from its first arguments. The piece tools, and the sheet tool where
 * it is built in, run straight from here and give their own exit status; anything else is parsed
 * as app options, which print the help or start the game. A wrong command line ends with status 2.
 */
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/app_main.h"
#include "engine/app/app_options.h"
#include "kivo/kivo_game.h"
#include "kivo/piece_dump.h"
#include "kivo/sheet_command.h"

int main(int argc, char** argv) {
    // An unknown word after "piece", or none, falls through to the app's options.
    if (argc >= 3 && std::string_view(argv[1]) == "piece") {
        const std::string_view command = argv[2];
        if (command == "dump" || command == "bench") {
            if (argc != 4) {
                std::cerr << "usage: kivo piece " << command << " FILE\n";
                return 2;
            }
            return command == "dump" ? kivo::PieceDump(argv[3], std::cout, std::cerr)
                                     : kivo::PieceBench(argv[3], std::cout, std::cerr);
        }
    }
#ifdef KIVO_SHEET_COMMAND
    if (argc >= 2 && std::string_view(argv[1]) == "sheet") {
        return kivo::SheetCommand(std::vector<std::string>(argv + 2, argv + argc), KIVO_DEFAULT_CONTENT_DIR, std::cerr);
    }
#endif
    kivo::Result<kivo::AppOptions> parse = kivo::ParseAppOptions(argc, argv);
    std::string error = parse.error;
    // When help is asked for, the game's own check of the options is skipped.
    if (parse.Ok() && !parse.value.help) error = kivo::CheckGameOptions(parse.value).error;
    if (!error.empty()) {
        std::cerr << "kivo: " << error << "\n" << kivo::AppUsage();
        return 2;
    }
    if (parse.value.help) {
        std::cout << kivo::AppUsage();
        return 0;
    }
    if (parse.value.contentDir.empty()) parse.value.contentDir = KIVO_DEFAULT_CONTENT_DIR;
    return kivo::RunApp(parse.value, kivo::KivoGame(), std::cerr);
}
