#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/finishing/simple_data.h"

namespace kivo {

struct SimpleDataWriteResult {
    std::vector<std::uint8_t> bytes;
    std::string error;  // why nothing was written
};

struct SimpleDataReadResult {
    std::optional<SimpleData> data;
    std::string error;  // why the bytes are not a piece
};

// The MS-NRBF stream of a piece, byte for byte as the standard formatter writes it,
// with the records in the library "Kivo" and the map and lists as the core
// library's generic dictionary and list; written straight from the records.
SimpleDataWriteResult WriteSimpleDataStream(const SimpleData& data);

// Reads a piece from untrusted bytes: the records by class name alone and the
// collections by generic type name, whatever libraries and versions the stream
// names; a list's entries are its first _size items. Streams laid out as the
// writer lays them out are read directly, any other through ReadSimpleDataGraph.
SimpleDataReadResult ReadSimpleDataStream(std::span<const std::uint8_t> bytes);

// The same through the general MS-NRBF reader's object graph, whatever the
// stream's shape.
SimpleDataReadResult ReadSimpleDataGraph(std::span<const std::uint8_t> bytes);

// The most a piece file may hold. A piece of the largest board the builder accepts, every bead
// fluorescent, takes about 1 MB.
inline constexpr std::size_t kMaxPieceFileBytes = 16 * 1024 * 1024;

}  // namespace kivo
