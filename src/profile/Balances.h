// The one arithmetic for the profile's balances (gold, cash, xp) and its counters (rank,
// level numbers): a save can hold any value, so sums and differences hold at the int32
// limits instead of overflowing.
#pragma once

#include <cstdint>

namespace vg {

// a + b, held at the int32 limits.
std::int32_t AddClamped(std::int32_t a, std::int32_t b);
// a - b, held at the int32 limits.
std::int32_t SubtractClamped(std::int32_t a, std::int32_t b);

}  // namespace vg
