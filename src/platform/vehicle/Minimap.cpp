// Minimap stand-in: reads its target once a frame, after everything moved.
#include "platform/vehicle/Minimap.h"

#include <cmath>

namespace vg {

void Minimap::LateUpdate() {
  GameObject* t = target.get();
  if (!t) return;
  const Vector3 p = t->position();
  const Vector3 f = t->forward();
  mapX = p.x;
  mapY = p.z;
  float deg = std::atan2(f.x, f.z) * 57.29578f;
  heading = deg < 0 ? deg + 360.0f : deg;
}

}  // namespace vg
