#pragma once

#include <cstddef>

namespace kivo::bench {

// Heap allocations since the process started; the bench binary replaces
// operator new to count them (allocation_counter.cpp).
std::size_t AllocationCount();

}  // namespace kivo::bench
