#pragma once

#include <bit>
#include <cstdio>
#include <functional>
#include <string>

#include <vector>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "game/finishing/pearl_properties.h"
#include "game/finishing/populate_gallery.h"
#include "game/finishing/simple_data.h"
#include "game/finishing/simple_data_stream.h"

namespace kivo {

// A piece of `count` beads with varied positions and colours and the board offset (0.5, -0.35).
inline SimpleData PieceWithBeads(int count) {
    SimpleData data;
    for (int i = 0; i < count; ++i) {
        const auto coordinate = [i](int salt) {
            // The remainder lies in 0 to 60, so the first term spans -10.5 to 10.5. Bead 1 with
            // salt 1 gives 48 - 30 = 18, times 0.35 is 6.3, plus 0.01 is 6.31.
            return static_cast<float>((i * 37 + salt * 11) % 61 - 30) * 0.35f + static_cast<float>(i % 7) / 100.0f;
        };
        data.pos.push_back({coordinate(1), coordinate(2), static_cast<float>(i % 3) * -0.05f});
        // Beads 0, 5, 10 and so on get alpha 128, the others 255.
        data.colors.push_back({static_cast<std::uint8_t>(i * 41 % 256), static_cast<std::uint8_t>(i * 17 % 256),
                               static_cast<std::uint8_t>(255 - i % 256), static_cast<std::uint8_t>(i % 5 ? 255 : 128)});
    }
    data.offsetX = 0.5f;
    data.offsetY = -0.35f;
    return data;
}

// The gallery's piece file of that name under the data folder.
inline std::string PiecePath(const std::string& dataFolder, const std::string& name) {
    return dataFolder + "/Pearls/" + name;
}

// Writes the piece as the ironing does, through the stream writer; returns its path.
inline std::string WritePiece(const std::string& dataFolder, const std::string& name, const SimpleData& data) {
    EXPECT_TRUE(CreateDirectory(dataFolder + "/Pearls").Ok());
    const Result<std::vector<std::uint8_t>> written = WriteSimpleDataStream(data);
    EXPECT_EQ(written.error, "");
    const std::string path = PiecePath(dataFolder, name);
    EXPECT_TRUE(WriteAllBytes(path, written.value).Ok());
    return path;
}

// Pieces named by successive days, oldest first: piece i has firstBeads + i beads. Returns
// their paths.
inline std::vector<std::string> WriteDailyPieces(const std::string& dataFolder, int count, int firstBeads) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "202401%02d_120000.bytes", i + 1);
        paths.push_back(WritePiece(dataFolder, name, PieceWithBeads(firstBeads + i)));
    }
    return paths;
}

// The piece files the gallery's page shows, in place order.
inline std::vector<std::string> PagePaths(const PopulateGallery& gallery) {
    std::vector<std::string> paths;
    for (const Ref<GameObject>& piece : gallery.pearlList) {
        paths.push_back(piece ? piece->GetComponent<PearlProperties>()->GetFilePath() : "(destroyed)");
    }
    return paths;
}

// Groups every bead under its material's name, as the game does for fluorescent pieces.
inline void GroupByMaterial(SimpleData& data, const std::function<std::string(int)>& materialOf) {
    FluorescentCombinedData map;
    // Creates the map up front, so a piece without beads ends with an empty map rather than a null
    // one.
    map.combinedData.emplace();
    for (std::size_t i = 0; i < data.pos.size(); ++i) {
        map.Append(materialOf(static_cast<int>(i)), {data.pos[i], data.colors[i]});
    }
    data.fluroscentCombinedData = map;
}

// The values of a piece as text, floats as their bits: the form in which the Mono
// peer reports what it read.
inline std::string DescribePiece(const SimpleData& data) {
    std::string text;
    // Bits tell apart what printed decimals might merge: 0.0 gives 00000000 and -0.0 gives
    // 80000000. Eight digits and the terminator fill the buffer.
    const auto bits = [](float f) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", std::bit_cast<std::uint32_t>(f));
        return std::string(hex);
    };
    const auto bead = [&](const SerializableVector3& v, const SerializableColor32& c) {
        text += bits(v.x) + " " + bits(v.y) + " " + bits(v.z) + " " + std::to_string(c.r) + " " +
                std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a) + "\n";
    };
    text += "beads " + std::to_string(data.pos.size()) + " " + std::to_string(data.colors.size()) + "\n";
    // Stops at the shorter list; the two counts printed before still reveal a mismatch.
    for (std::size_t i = 0; i < data.pos.size() && i < data.colors.size(); ++i) bead(data.pos[i], data.colors[i]);
    text += "offset " + bits(data.offsetX) + " " + bits(data.offsetY) + "\n";
    if (!data.fluroscentCombinedData) {
        text += "fluorescent null\n";
    } else if (!data.fluroscentCombinedData->combinedData) {
        text += "map null\n";
    } else {
        text += "map " + std::to_string(data.fluroscentCombinedData->combinedData->size()) + "\n";
        for (const auto& [key, entries] : *data.fluroscentCombinedData->combinedData) {
            // The key comes last on its line because material names may contain spaces.
            text += "key " + std::to_string(entries.size()) + " " + key + "\n";
            for (const auto& entry : entries) bead(entry.serializableVector3, entry.serializableColor32);
        }
    }
    text += std::string("hasTransparency ") + (data.hasTransparency ? "1" : "0") + "\n";
    return text;
}

}  // namespace kivo
