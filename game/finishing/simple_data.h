#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"

namespace kivo {

// The records of a finished-piece file. Their names and fields are those every
// piece file carries, so they must not be renamed.

struct SerializableVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    void Fill(const Vec3& point);
    Vec3 V3() const;
    void V3(const Vec3& point);

    friend bool operator==(const SerializableVector3&, const SerializableVector3&) = default;
};

struct SerializableColor32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    void Fill(const Color32& color);
    Color32 C32() const;
    void C32(const Color32& color);

    friend bool operator==(const SerializableColor32&, const SerializableColor32&) = default;
};

struct SerializableVector3Color32 {
    SerializableVector3 serializableVector3;
    SerializableColor32 serializableColor32;

    friend bool operator==(const SerializableVector3Color32&, const SerializableVector3Color32&) = default;
};

struct FluorescentCombinedData {
    // Dark-mode material name and the beads that use it, keys in order of first use.
    using Entry = std::pair<std::string, std::vector<SerializableVector3Color32>>;

    std::optional<std::vector<Entry>> combinedData;  // empty where a file holds a null map

    // Adds a bead to the key's list, creating the map and the list at first use.
    void Append(const std::string& key, const SerializableVector3Color32& bead);

    friend bool operator==(const FluorescentCombinedData&, const FluorescentCombinedData&) = default;
};

struct SimpleData {
    std::vector<SerializableVector3> pos;
    std::vector<SerializableColor32> colors;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    std::optional<FluorescentCombinedData> fluroscentCombinedData;
    bool hasTransparency = false;

    friend bool operator==(const SimpleData&, const SimpleData&) = default;
};

}  // namespace kivo
