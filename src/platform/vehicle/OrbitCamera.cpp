// Orbit camera: pointer drags turn it; it always looks at the target.
#include "platform/vehicle/OrbitCamera.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace vg {

void OrbitCamera::OnEnable() {
  ++timesSwitchedOn;
  dragging_ = false;
  if (onSwitchedOn) onSwitchedOn();
}

void OrbitCamera::LateUpdate() {
  const Input& in = engine().input();
  const Vector3 m = in.mousePosition();
  if (in.GetMouseButton(0)) {
    // The first frame of a press only records the pointer, so the view doesn't jump by the gap
    // since the last drag.
    if (dragging_) {
      yaw += (m.x - lastX_) * dragSpeed;
      // The limits stop short of 90 degrees, where the view would line up with the vertical and
      // lose its roll reference.
      pitch = std::clamp(pitch + (m.y - lastY_) * dragSpeed, -10.0f, 80.0f);
    }
    dragging_ = true;
    lastX_ = m.x;
    lastY_ = m.y;
  } else {
    dragging_ = false;
  }
  // Dragging still turns the angles without a target; only placement is skipped.
  GameObject* t = target.get();
  if (!t) return;
  const Vector3 centre = t->position();
  const Vector3 p = centre + Quaternion::Euler(pitch, yaw, 0) * Vector3{0, 0, -distance};
  gameObject().SetPositionAndRotation(p, Quaternion::LookRotation(centre - p));
}

}  // namespace vg
