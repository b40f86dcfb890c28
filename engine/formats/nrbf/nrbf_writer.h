#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/formats/nrbf/nrbf_graph.h"

namespace kivo {

// Writes the graph from its root as a standard formatter does with its default
// settings: member types always given; breadth first, each referenced object after
// the object that first refers to it, in the order of the references; value-type
// classes and strings inline where first used and referenced after; a
// class's metadata in its first record
// and ClassWithId records after it; libraries just before their first use; one id
// counter for objects and libraries, inline value types taking negated ids. A graph that
// cannot be written gives no bytes and the reason.
Result<std::vector<std::uint8_t>> WriteNrbf(const NrbfGraph& graph);

}  // namespace kivo
