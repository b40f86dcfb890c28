#include <iostream>
#include <string_view>

#include "engine/core/log.h"
#include "kivo/piece_dump.h"

int main(int argc, char** argv) {
    if (argc >= 3 && std::string_view(argv[1]) == "piece" && std::string_view(argv[2]) == "dump") {
        if (argc != 4) {
            std::cerr << "usage: kivo piece dump FILE\n";
            return 2;
        }
        return kivo::PieceDump(argv[3], std::cout, std::cerr);
    }
    kivo::Log::Info("Kivo engine started headless; the game's scenes are not built yet.");
    return 0;
}
