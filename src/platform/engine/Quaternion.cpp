// Quaternion arithmetic and Euler conversion.
#include "platform/engine/Quaternion.h"

#include <cmath>
#include <numbers>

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
}  // namespace

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  const Vector3 n = axis.normalized();
  const float h = deg * kDegToRad * 0.5f;
  const float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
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

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  const Vector3 u{x, y, z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance) {
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  return std::fabs(std::fabs(dot) - 1.0f) <= tolerance;
}

}  // namespace vg
