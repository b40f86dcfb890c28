#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "game/finishing/simple_data.h"

namespace kivo {

// The MS-NRBF stream of a piece, byte for byte as the standard formatter writes it,
// with the records in the library "Kivo" and the map and lists as the core
// library's generic dictionary and list; written straight from the records.
Result<std::vector<std::uint8_t>> WriteSimpleDataStream(const SimpleData& data);

// Reads a piece from untrusted bytes: the records by class name alone and the
// collections by generic type name, whatever libraries and versions the stream
// names; a list's entries are its first _size items. Streams laid out as the
// writer lays them out are read directly, any other through ReadSimpleDataGraph.
Result<SimpleData> ReadSimpleDataStream(std::span<const std::uint8_t> bytes);

// The same through the general MS-NRBF reader's object graph, whatever the
// stream's shape.
Result<SimpleData> ReadSimpleDataGraph(std::span<const std::uint8_t> bytes);

// The most a piece file may hold. A piece of the largest board the builder accepts, every bead
// fluorescent, takes about 1 MB.
inline constexpr std::size_t kMaxPieceFileBytes = 16 * 1024 * 1024;

}  // namespace kivo
