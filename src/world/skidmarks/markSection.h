// One section of a skid-mark strip, as the ring keeps it: a centre on the ground, the two
// edge points and the link to the previous section of the same strip.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/Vector3.h"

namespace vg {

struct markSection {
  Vector3 pos;                              // centre, already lifted off the ground
  Vector3 normal;                           // ground normal at the contact
  std::array<float, 4> tangent{0, 0, 0, 0}; // across the strip (x, y, z), w = 1
  Vector3 posl;                             // left edge point
  Vector3 posr;                             // right edge point
  float intensity = 0;                      // opacity, 0 to 1
  std::int32_t lastIndex = 0;               // previous section's mark number, -1 at a strip's start
};

}  // namespace vg
