// Scene queries against the physics world of an engine: rays and sphere sweeps, filtered by
// a layer mask (bit n = layer n) and by whether triggers count. Without a physics module
// installed every query hits nothing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Vector3.h"

namespace vg {

class Collider;
class Engine;
class Rigidbody;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;    // valid until the end of the frame
  Rigidbody* rigidbody = nullptr;  // the collider's body, null for static colliders
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct Ray {
  Vector3 origin;
  Vector3 direction;
  float maxDistance = 1e30f;
};

struct Physics {
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
  static constexpr float kInfinity = 1e30f;

  // Closest hit along the ray. A ray starting inside a box or sphere does not hit it.
  static bool Raycast(Engine& engine, Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Engine& engine, Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      std::uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit, nearest first, written into `hits` (cleared first); returns the count.
  static int RaycastAll(Engine& engine, Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                        float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The closest hit of each ray, as Raycast gives it, into the hit of the same index (its
  // collider null when that ray hits nothing); returns how many hit. Rays that lie close
  // together (a car's fan of short feelers) share one look-up of what is near them, which
  // costs less than a Raycast each. An `owner` that casts its fan every step (the car) keeps
  // the static pieces around it from one look-up to the next: the same hits, less walking.
  static int RaycastEach(Engine& engine, std::span<const Ray> rays, std::span<RaycastHit> hits,
                         std::uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                         const void* owner = nullptr);
  // Sweeps a sphere of `radius` from `origin`; the hit distance is how far its centre travelled.
  static bool SphereCast(Engine& engine, Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace vg
