// Unit quaternion for rotations, with Euler-angle helpers in degrees (applied z, then x, then y).
#pragma once

#include "platform/engine/Vector3.h"

namespace vg {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quaternion AngleAxis(float deg, Vector3 axis);

  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  Quaternion inverse() const { return {-x, -y, -z, w}; }
  Quaternion normalized() const;

  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(Vector3 v) const;
  bool operator==(const Quaternion&) const = default;
};

// True when both rotate every vector the same way (q and -q are equal rotations).
bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-4f);

}  // namespace vg
