// The slab test of several rays against one box, written as straight loops over the lanes so
// that the compiler turns each line into one vector operation.
#include "platform/physics/RayFan.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace vg {

int RayFan::Add(const btVector3& from, const btVector3& to) {
  const RaySlab slab(from, to);
  const int i = count_++;
  if (i > 0 && std::memcmp(&from_[0], &from, sizeof(float) * 3) != 0) oneOrigin_ = false;
  x_[i] = from.x(), y_[i] = from.y(), z_[i] = from.z();
  ix_[i] = slab.inverse.x(), iy_[i] = slab.inverse.y(), iz_[i] = slab.inverse.z();
  if (!std::isfinite(ix_[i]) || !std::isfinite(iy_[i]) || !std::isfinite(iz_[i])) infinite_ |= 1u << i;
  length_[i] = slab.length;
  from_[i] = from;
  to_[i] = to;
  return i;
}

std::uint32_t RayFan::Meets(const btVector3 (&box)[2]) const {
  const float minX = box[0].x(), minY = box[0].y(), minZ = box[0].z();
  const float maxX = box[1].x(), maxY = box[1].y(), maxZ = box[1].z();
  // btRayAabb2's steps in its order, its early returns folded into `meets`: a lane that fails a
  // test goes on with numbers that change nothing once it has failed. Its near and far sides
  // by the inverse's sign are the lesser and the greater distance: rounding keeps their order,
  // and a finite inverse makes no NaN (an infinite one is tested alone, below).
  // Four lanes at a time, as many fours as there are rays.
  std::uint32_t bits = 0;
  for (int four = 0; four < count_; four += 4) {
    alignas(16) std::uint32_t in[4];
    for (int j = 0; j < 4; ++j) {
      const int i = four + j;
      const float ax = (minX - x_[i]) * ix_[i], bx = (maxX - x_[i]) * ix_[i];
      const float ay = (minY - y_[i]) * iy_[i], by = (maxY - y_[i]) * iy_[i];
      const float az = (minZ - z_[i]) * iz_[i], bz = (maxZ - z_[i]) * iz_[i];
      float tmin = ax < bx ? ax : bx, tmax = ax > bx ? ax : bx;
      const float tymin = ay < by ? ay : by, tymax = ay > by ? ay : by;
      const float tzmin = az < bz ? az : bz, tzmax = az > bz ? az : bz;
      bool meets = !(tmin > tymax) & !(tymin > tmax);
      tmin = tymin > tmin ? tymin : tmin;
      tmax = tymax < tmax ? tymax : tmax;
      meets &= !(tmin > tzmax) & !(tzmin > tmax);
      tmin = tzmin > tmin ? tzmin : tmin;
      tmax = tzmax < tmax ? tzmax : tmax;
      meets &= (tmin < length_[i]) & (tmax > 0.0f);
      in[j] = meets ? ~0u : 0u;
    }
    bits |= ((in[0] & 1u) | (in[1] & 2u) | (in[2] & 4u) | (in[3] & 8u)) << four;
  }
  // A direction component too small to invert finitely can make the lanes' NaN: the plain test.
  for (std::uint32_t m = infinite_; m; m &= m - 1) {
    const int i = std::countr_zero(m);
    const bool meets = RaySlab(from_[i], to_[i]).Meets(from_[i], box);
    bits = (bits & ~(1u << i)) | (meets ? 1u << i : 0u);
  }
  return bits & ((1u << count_) - 1u);
}

}  // namespace vg
