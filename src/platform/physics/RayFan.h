// A few rays tested together against a box: the broadphase's slab test (btRayAabb2) done for
// every ray at once, lane by lane with the same arithmetic, so a box meets exactly the rays
// that would meet it one at a time. Internal to platform/physics.
#pragma once

#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btVector3.h>

#include <cstdint>

namespace vg {

// A ray as the broadphase tests it against a leaf's box: inverse direction, signs, length.
struct RaySlab {
  RaySlab(const btVector3& from, const btVector3& to) {
    btVector3 dir = to - from;
    const float len = dir.length();
    dir = len > 0 ? dir / len : btVector3(0, -1, 0);
    for (int i = 0; i < 3; ++i) inverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    for (int i = 0; i < 3; ++i) signs[i] = inverse[i] < 0;
    length = len;
  }
  // The broadphase's own leaf test, so that a gathered set yields what a walk along the ray would.
  bool Meets(const btVector3& from, const btVector3 (&box)[2]) const {
    btScalar tmin = 1;
    return btRayAabb2(from, inverse, signs, box, tmin, 0, length);
  }
  btVector3 inverse;
  unsigned int signs[3];
  float length;
};

class RayFan {
 public:
  static constexpr int kLanes = 8;

  void Clear() { count_ = 0, infinite_ = 0, oneOrigin_ = true; }
  int size() const { return count_; }
  // Whether every ray starts at the same point (a car's feelers), bit for bit.
  bool oneOrigin() const { return oneOrigin_; }
  // Takes the next lane (at most kLanes) for the ray from `from` to `to`; returns it.
  int Add(const btVector3& from, const btVector3& to);
  // Bit i set: ray i meets the box {min, max}, as RaySlab::Meets says.
  std::uint32_t Meets(const btVector3 (&box)[2]) const;

  const btVector3& from(int lane) const { return from_[lane]; }
  const btVector3& to(int lane) const { return to_[lane]; }

 private:
  // Lane i of each array is ray i's slab; lanes past count_ are never reported.
  alignas(16) float x_[kLanes]{}, y_[kLanes]{}, z_[kLanes]{};
  alignas(16) float ix_[kLanes]{}, iy_[kLanes]{}, iz_[kLanes]{};
  alignas(16) float length_[kLanes]{};
  btVector3 from_[kLanes], to_[kLanes];
  int count_ = 0;
  std::uint32_t infinite_ = 0;  // lanes whose inverse direction has an infinite component
  bool oneOrigin_ = true;
};

}  // namespace vg
