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
  // Rotation whose forward (+z) is `forward` and whose up lies in the plane of forward and
  // `up`. Identity for a zero forward; a forward along `up` picks an up of its own.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // Along the shorter arc, t clamped to [0, 1]: Slerp at constant angular speed, Lerp
  // (normalised linear blend) cheaper and close for small angles.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle between two rotations, degrees in [0, 180].
  static float Angle(Quaternion a, Quaternion b);

  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  Quaternion inverse() const { return {-x, -y, -z, w}; }
  Quaternion normalized() const;

  // Inline: the wheels and transforms call these many times a step.
  constexpr Quaternion operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Rotates v with two cross products instead of building q·v·q⁻¹.
  constexpr Vector3 operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  bool operator==(const Quaternion&) const = default;
};

// True when both rotate every vector the same way (q and -q are equal rotations).
bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-4f);

}  // namespace vg
