// Physics state report.
#include "app/report/PhysicsState.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsModule.h"

namespace vg {
namespace {
// Reports the physics module's counters and one entry per body, or null when the engine has no
// such module.
nlohmann::json Vec(Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
}  // namespace

nlohmann::json PhysicsState(const Engine& engine) {
  const auto* m = engine.GetModule<PhysicsModule>();
  if (!m) return nullptr;
  const PhysicsStats st = m->stats();
  // Room for the 16 hex digits of a 64-bit value and the terminator. The hash goes out as text
  // because many JSON readers hold numbers as doubles, which lose digits above 2^53.
  char hash[19];
  // Zero padding keeps the length fixed: 255 becomes 00000000000000ff. The cast matches the
  // argument to the %llx format.
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(st.stepHash));
  nlohmann::json bodies = nlohmann::json::array();
  // An empty ridesOn is written as null, so readers need not treat an empty string as a body's
  // name.
  for (const BodyInfo& b : m->Bodies())
    bodies.push_back({{"path", b.path},
                      {"position", Vec(b.position)},
                      {"velocity", Vec(b.velocity)},
                      {"speed", b.velocity.magnitude()},
                      {"kinematic", b.kinematic},
                      {"sleeping", b.sleeping},
                      {"ridesOn", b.ridesOn.empty() ? nlohmann::json(nullptr) : nlohmann::json(b.ridesOn)}});
  return {{"steps", st.steps},
          {"stepHash", hash},
          {"bodyCount", st.bodies},
          {"colliders", st.colliders},
          {"contacts", st.contacts},
          {"triggerPairs", st.triggerPairs},
          {"bodies", bodies}};
}

}  // namespace vg
