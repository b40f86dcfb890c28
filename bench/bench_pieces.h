#pragma once

#include <cstdio>
#include <string>

#include "engine/io/files.h"
#include "game/finishing/simple_data_stream.h"

namespace kivo::bench {

// `count` copies of the piece in folder/Pearls, named as the game names them, one day apart.
inline bool WriteBenchPieces(const std::string& folder, const SimpleData& piece, int count) {
    if (!CreateDirectory(folder + "/Pearls").Ok()) return false;
    const Result<std::vector<std::uint8_t>> written = WriteSimpleDataStream(piece);
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/Pearls/202401%02d_120000.bytes", i + 1);
        if (!WriteAllBytes(folder + name, written.value).Ok()) return false;
    }
    return true;
}

}  // namespace kivo::bench
