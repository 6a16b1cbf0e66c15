// Quaternion arithmetic and Euler conversion.
#include "platform/engine/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

namespace vg {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float WrapDegrees(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 359.9995f) r = 0;
  return r;
}

glm::quat ToGlm(const Quaternion& q) { return {q.w, q.x, q.y, q.z}; }
Quaternion FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
}  // namespace

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  // A unit axis (the world axes, mostly) would normalise to itself: skip the root and divisions.
  const Vector3 n = axis.sqrMagnitude() == 1.0f ? axis : axis.normalized();
  const float h = deg * kDegToRad * 0.5f;
  const float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  if (Vector3::Cross(up, f).magnitude() < 1e-6f) up = Vector3::Cross(f, Vector3::right());
  // glm's left-handed look-at builds the basis x = up x forward, y = forward x x, z = forward,
  // which is this engine's convention (y up, z forward, x right).
  return FromGlm(glm::quatLookAtLH(ToGlm(f), ToGlm(up))).normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return FromGlm(glm::slerp(ToGlm(a), ToGlm(b), std::clamp(t, 0.0f, 1.0f))).normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;  // q and -q are one rotation: take the short way
  const float u = 1 - t, v = t * sign;
  return Quaternion{a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v}.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // z is applied first, then x, then y: q = qy * qx * qz.
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
         AngleAxis(zDeg, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = normalized();
  // Rotation matrix terms needed for the y-x-z decomposition.
  const float m12 = 2 * (q.y * q.z - q.w * q.x);
  const float sinX = std::fmax(-1.0f, std::fmin(1.0f, -m12));
  float ex, ey, ez;
  if (std::fabs(sinX) < 0.99999f) {
    ex = std::asin(sinX);
    ey = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
  } else {  // gimbal lock: fold z into y
    ex = std::asin(sinX);
    ey = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
    ez = 0;
  }
  return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quaternion Quaternion::normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-9f) return identity();
  return {x / m, y / m, z / m, w / m};
}

bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance) {
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  return std::fabs(std::fabs(dot) - 1.0f) <= tolerance;
}

}  // namespace vg
