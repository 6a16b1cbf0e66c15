// Remembers the pose of every simulated body at the last two physics steps, so the renderer
// can draw each body where it was between them at the frame's interpolation factor: smooth
// motion at any frame rate over the engine's fixed step. Installed by the window host after
// the physics module, so it sees the poses the step wrote back.
#pragma once

#include <unordered_map>

#include "platform/engine/EngineModule.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace vg {

class BodyPoseHistory : public EngineModule {
 public:
  // A rigid motion that carries a body's drawn subtree from its current pose to the
  // interpolated one.
  struct Offset {
    Quaternion rotation;  // applied about the body's current position
    Vector3 from, to;     // current and interpolated positions
    Vector3 Apply(Vector3 world) const { return to + rotation * (world - from); }
  };

  // The offset of a tracked body's object at interpolation factor `alpha`; false when the
  // object is not a tracked body.
  bool OffsetOf(const GameObject& object, float alpha, Offset& out) const;

  void OnComponentEnabled(Component& c) override;
  void OnComponentDisabled(Component& c) override { Forget(c); }
  void OnComponentDestroyed(Component& c) override { Forget(c); }
  void OnTransformTeleported(GameObject& o) override;
  void AfterFixedStep(float step) override;
  void OnSceneUnloaded() override { bodies_.clear(); }

 private:
  struct Entry {
    Vector3 previousPosition, position;
    Quaternion previousRotation, rotation;
    bool teleported = false;  // no blending across a jump made by code
  };
  void Forget(Component& c);
  std::unordered_map<GameObject*, Entry> bodies_;
};

}  // namespace vg
