/*
 * Copies points and colours field by field between the engine's types and the piece-file records,
 * and groups fluorescent beads by material name.
 */
#include "game/finishing/simple_data.h"

#include <algorithm>

namespace kivo {

void SerializableVector3::Fill(const Vec3& point) {
    x = point.x;
    y = point.y;
    z = point.z;
}

Vec3 SerializableVector3::V3() const { return {x, y, z}; }

void SerializableVector3::V3(const Vec3& point) { Fill(point); }

void SerializableColor32::Fill(const Color32& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

Color32 SerializableColor32::C32() const { return {r, g, b, a}; }

void SerializableColor32::C32(const Color32& color) { Fill(color); }

void FluorescentCombinedData::Append(const std::string& key, const SerializableVector3Color32& bead) {
    if (!combinedData) combinedData.emplace();
    auto entry = std::find_if(combinedData->begin(), combinedData->end(),
                              [&key](const Entry& candidate) { return candidate.first == key; });
    // A new key goes in at the end, which keeps keys in order of first use. The iterator is taken
    // from insert because growth invalidates the old one.
    if (entry == combinedData->end()) entry = combinedData->insert(entry, Entry{key, {}});
    entry->second.push_back(bead);
}

}  // namespace kivo
