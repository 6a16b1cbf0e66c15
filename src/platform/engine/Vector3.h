// Three-component vector for positions, directions and scales (metres, world axes: y up, z forward).
#pragma once

#include <cmath>

namespace vg {

// Plain value type of three floats, usable in constant expressions except where a square root or
// an in-place update is involved. Operators return new vectors, and the compound assignments go
// through them. Helpers that divide by a length test it first and fall back to zero, the target or
// the unchanged input.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  // Exact comparison per component, with no tolerance: results that differ by rounding are
  // unequal.
  constexpr bool operator==(const Vector3&) const = default;

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  Vector3 normalized() const {
    const float m = magnitude();
    // Vectors of length 1e-6 or less give zero, so the result is not always unit length. (0, 3, 4)
    // has m = 5 and gives (0, 0.6, 0.8).
    return m > 1e-6f ? *this / m : zero();
  }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    // Order matters: right x up gives forward, up x right gives its negation.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  // t clamped to [0, 1].
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, t < 0 ? 0.0f : t > 1 ? 1.0f : t);
  }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // Moves current toward target by at most maxDistance, never past it.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 d = target - current;
    const float m = d.magnitude();
    // The zero test matters for a negative maxDistance: at the target, d / m would be 0 / 0.
    return m <= maxDistance || m == 0 ? target : current + d / m * maxDistance;
  }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    const float m = v.magnitude();
    return m > maxLength && m > 0 ? v / m * maxLength : v;
  }
  static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    const float n2 = Dot(planeNormal, planeNormal);
    // Dividing by n2 lets the normal have any length: v (1, 2, 0) with normal (0, 2, 0) gives 4 /
    // 4 = 1, leaving (1, 0, 0).
    return n2 > 0 ? v - planeNormal * (Dot(v, planeNormal) / n2) : v;
  }
};

}  // namespace vg
