// Counts heap allocations made by the benchmark binary, so a benchmark can report how
// many a steady-state frame makes.
#pragma once

#include <cstdint>

namespace vg::bench {

std::uint64_t AllocationCount();

}  // namespace vg::bench
