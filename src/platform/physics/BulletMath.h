// Small conversions and checks shared by the physics world's files: engine vectors to and
// from Bullet's, finiteness tests, the drag conversion and the hash words. Internal to
// platform/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <sstream>
#include <string>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace vg {

inline btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 Vg(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion Vg(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Spread over both sides of a pair: Bullet multiplies the two frictions, so sqrt(0.6) on
// each side gives 0.6 for two default materials, the value the game's tuning assumes.
inline const float kFriction = std::sqrt(0.6f);
inline constexpr float kCollisionSlop = 0.01f;  // a solid pair touches within this distance
inline constexpr float kMaxRay = 1e5f;
inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

inline float AbsMax(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
inline Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Per-step velocity factor max(0, 1 - c·dt) expressed as Bullet's (1 - d)^dt.
inline float BulletDamping(float c, float dt) {
  if (c <= 0) return 0;
  const float keep = std::max(0.0f, 1.0f - c * dt);
  return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

inline std::string Describe(Vector3 v) {
  std::ostringstream s;
  s << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  return s.str();
}

inline bool FiniteV(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool FiniteQ(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// FNV-1a over 32-bit words: the floats' exact bits, so equal states hash equal.
inline constexpr std::uint64_t kHashSeed = 1469598103934665603ull;
inline void HashWord(std::uint64_t& h, std::uint32_t w) { h = (h ^ w) * 1099511628211ull; }
inline void HashFloat(std::uint64_t& h, float f) {
  std::uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  HashWord(h, w);
}
inline void HashVec(std::uint64_t& h, const btVector3& v) {
  for (int i = 0; i < 3; ++i) HashFloat(h, v[i]);
}

}  // namespace vg
