// The AI wheels' emitter set-up.
#include "world/skidmarks/VelkWheelCollider.h"

#include "platform/engine/GameObject.h"

namespace vg {

void VelkWheelCollider::Start() {
  wheelCollider = gameObject().GetComponent<WheelCollider>();
  carRigid = carController ? carController->gameObject().GetComponentInParent<Rigidbody>() : nullptr;
  FindManager();
}

}  // namespace vg
