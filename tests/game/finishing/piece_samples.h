#pragma once

#include <bit>
#include <cstdio>
#include <functional>
#include <string>

#include <vector>

#include "game/finishing/pearl_properties.h"
#include "game/finishing/populate_gallery.h"
#include "game/finishing/simple_data.h"

namespace kivo {

// A piece of `count` beads with varied positions and colours and the board offset (0.5, -0.35).
inline SimpleData PieceWithBeads(int count) {
    SimpleData data;
    for (int i = 0; i < count; ++i) {
        const auto coordinate = [i](int salt) {
            return static_cast<float>((i * 37 + salt * 11) % 61 - 30) * 0.35f + static_cast<float>(i % 7) / 100.0f;
        };
        data.pos.push_back({coordinate(1), coordinate(2), static_cast<float>(i % 3) * -0.05f});
        data.colors.push_back({static_cast<std::uint8_t>(i * 41 % 256), static_cast<std::uint8_t>(i * 17 % 256),
                               static_cast<std::uint8_t>(255 - i % 256), static_cast<std::uint8_t>(i % 5 ? 255 : 128)});
    }
    data.offsetX = 0.5f;
    data.offsetY = -0.35f;
    return data;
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
    for (std::size_t i = 0; i < data.pos.size() && i < data.colors.size(); ++i) bead(data.pos[i], data.colors[i]);
    text += "offset " + bits(data.offsetX) + " " + bits(data.offsetY) + "\n";
    if (!data.fluroscentCombinedData) {
        text += "fluorescent null\n";
    } else if (!data.fluroscentCombinedData->combinedData) {
        text += "map null\n";
    } else {
        text += "map " + std::to_string(data.fluroscentCombinedData->combinedData->size()) + "\n";
        for (const auto& [key, entries] : *data.fluroscentCombinedData->combinedData) {
            text += "key " + std::to_string(entries.size()) + " " + key + "\n";
            for (const auto& entry : entries) bead(entry.serializableVector3, entry.serializableColor32);
        }
    }
    text += std::string("hasTransparency ") + (data.hasTransparency ? "1" : "0") + "\n";
    return text;
}

}  // namespace kivo
