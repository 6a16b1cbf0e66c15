// A subsystem the host installs into the engine (physics, navigation, audio, rendering).
// The engine calls every installed module, in install order, at the fixed points below;
// nothing of a module's own lives in the engine's core.
#pragma once

namespace vg {

class Component;
class GameObject;

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // Once per component, when its Awake would run (after the build that created it, so
  // fields set right after AddComponent are in place), whether or not it is active.
  virtual void OnComponentAttached(Component&) {}
  virtual void OnComponentEnabled(Component&) {}   // enabled, or its object became active in hierarchy
  virtual void OnComponentDisabled(Component&) {}  // disabled, or its object became inactive
  virtual void OnComponentDestroyed(Component&) {}
  // Activation in hierarchy, also when it follows a parent. Destruction is told through
  // the components (disabled, then destroyed), not as a deactivation.
  virtual void OnObjectActivated(GameObject&) {}
  virtual void OnObjectDeactivated(GameObject&) {}
  virtual void OnTransformTeleported(GameObject&) {}  // code set this object's pose (children move with it)
  virtual void BeforeFixedStep(float /*step*/) {}     // before the step's FixedUpdate calls
  virtual void AfterFixedStep(float /*step*/) {}      // after them: physics simulates and dispatches here
  virtual void OnEndOfFrame() {}
  virtual void OnSceneUnloaded() {}  // after a scene load destroyed the old scene
};

}  // namespace vg
