// The paints of the window's cars: the player's car n wears entry n - 1 (in a level and in
// the garage's picture alike), other cars the others.
#pragma once

#include <cstdint>
#include <iterator>

namespace vg {

inline constexpr std::uint32_t kCarPaints[] = {0xd8342c, 0x2b6fd8, 0xf2b807, 0x2fa84f,
                                               0xf07a1a, 0x8e44c8, 0x1fb5b0, 0xe8e8e8};
inline constexpr std::size_t kCarPaintCount = std::size(kCarPaints);

}  // namespace vg
