#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/nrbf/nrbf_graph.h"

namespace kivo {

struct NrbfWriteResult {
    std::vector<std::uint8_t> bytes;
    std::string error;  // why the graph cannot be written; bytes are then empty
};

// Writes the graph from its root as a standard formatter does with its default
// settings: member types always given; breadth first, each referenced object after
// the object that first refers to it, in the order of the references; value-type
// classes and strings inline where first used and referenced after; a
// class's metadata in its first record
// and ClassWithId records after it; libraries just before their first use; one id
// counter for objects and libraries, inline value types taking negated ids.
NrbfWriteResult WriteNrbf(const NrbfGraph& graph);

}  // namespace kivo
