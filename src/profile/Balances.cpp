// Saturating arithmetic for balances and counters.
#include "profile/Balances.h"

#include <algorithm>
#include <limits>

namespace vg {

namespace {

// Adds and subtracts in 64 bits, where two int32 values cannot overflow, then clamps the result:
// 2147483647 + 1 stays 2147483647, and -2147483648 - 1 stays -2147483648.
std::int32_t Clamp32(std::int64_t v) {
  using Limits = std::numeric_limits<std::int32_t>;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, Limits::min(), Limits::max()));
}

}  // namespace

std::int32_t AddClamped(std::int32_t a, std::int32_t b) { return Clamp32(std::int64_t{a} + std::int64_t{b}); }
std::int32_t SubtractClamped(std::int32_t a, std::int32_t b) { return Clamp32(std::int64_t{a} - std::int64_t{b}); }

}  // namespace vg
