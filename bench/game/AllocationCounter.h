#pragma once

#include <cstdint>

// The number of heap allocations made through operator new in this process so far (every thread).
std::uint64_t AllocationCount();
