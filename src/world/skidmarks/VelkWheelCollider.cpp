// The AI wheels' emitter set-up.
#include "world/skidmarks/VelkWheelCollider.h"

#include "platform/engine/GameObject.h"

namespace vg {

// Gathers what each StepWheel call needs; without a car the body stays null, which counts as
// standing still, so no marks.
void VelkWheelCollider::Start() {
  wheelCollider = gameObject().GetComponent<WheelCollider>();
  carRigid = nullptr;
  if (VelkSmartAICar* car = carController.get())
    carRigid = car->rigid ? car->rigid.get() : car->gameObject().GetComponent<Rigidbody>();
  FindManager();
}

}  // namespace vg
