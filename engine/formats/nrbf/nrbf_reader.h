#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/result.h"
#include "engine/formats/nrbf/nrbf_graph.h"

namespace kivo {

// Reads one MS-NRBF stream from untrusted bytes into a graph with every reference
// resolved. Types are never looked up by the names in the stream; sizes are checked
// against the bytes that remain before anything is allocated for them; nesting is
// bounded. Every malformed stream gives one error that names its byte offset.
// Bytes after the MessageEnd record are ignored, as the standard reader does.
Result<NrbfGraph> ReadNrbf(std::span<const std::uint8_t> bytes);

}  // namespace kivo
