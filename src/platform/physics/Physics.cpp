// Queries through the engine's physics module; none installed means no hits.
#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"

namespace vg {

bool Physics::Raycast(Engine& engine, Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Without a module the result is false and `hit` keeps whatever the caller had in it.
  auto* m = engine.GetModule<PhysicsModule>();
  return m && m->world().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Engine& engine, Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  auto* m = engine.GetModule<PhysicsModule>();
  // The null hit asks only whether something is struck, with no details to fill in.
  return m && m->world().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

int Physics::RaycastAll(Engine& engine, Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                        float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Cleared before the module is looked up, so a reused vector holds no hits from an earlier call
  // even when the answer is 0.
  hits.clear();
  auto* m = engine.GetModule<PhysicsModule>();
  return m ? m->world().RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers) : 0;
}

int Physics::RaycastEach(Engine& engine, std::span<const Ray> rays, std::span<RaycastHit> hits,
                         std::uint32_t layerMask, QueryTriggerInteraction triggers, const void* owner) {
  // Every slot is reset first, so without a module all of them read as default hits and not as
  // leftovers from the previous batch. The rays themselves are not touched.
  for (RaycastHit& h : hits) h = RaycastHit{};
  auto* m = engine.GetModule<PhysicsModule>();
  return m ? m->world().RaycastEach(rays, hits, layerMask, triggers, owner) : 0;
}

bool Physics::SphereCast(Engine& engine, Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  auto* m = engine.GetModule<PhysicsModule>();
  // The && stops at a null module, so the world is never reached through it; as in the single
  // raycast, `hit` is then left unchanged.
  return m && m->world().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

}  // namespace vg
