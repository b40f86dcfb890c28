#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/finishing/simple_data.h"

namespace kivo {

// The type names new piece files carry; readers never depend on them.
struct PieceTypeNames {
    std::string library;
    std::string list;
    std::string dictionary;
    std::string pair;
    std::string comparer;
};
const PieceTypeNames& WrittenPieceTypeNames();

// The bucket count of the core library's dictionary after `keys` insertions.
std::int32_t DictionaryHashSize(std::size_t keys);

// A list's array length after `count` additions: 4 at the first, doubling when full.
std::size_t ListCapacity(std::size_t count);

// A piece's stream written straight from the records, byte for byte what the
// standard formatter writes. The piece must be valid: one colour per position,
// map keys distinct and valid UTF-8.
std::vector<std::uint8_t> WritePieceLayout(const SimpleData& data);

// Reads a stream laid out exactly as WritePieceLayout writes it (the same names,
// ids and records); nullopt for any other stream, which the general reader then
// takes. Whatever it accepts, the general reader reads to the same piece.
std::optional<SimpleData> ReadPieceLayout(std::span<const std::uint8_t> bytes);

}  // namespace kivo
