// Wheel and paddle-wheel visuals.
#include "world/props/WaterWheel.h"

#include "platform/engine/Collider.h"
#include "platform/engine/Quaternion.h"

namespace vg {

// Swaps two renderers on trigger contact: Start looks both up and shows the ordinary wheel, then
// stay and exit events from colliders tagged Water choose which one is enabled. Each physics step
// copies the wheel's spin to the paddle wheel, shown or not.
void WaterWheel::Start() {
  if (WheelTransform) WheelMeshRendrer = WheelTransform->GetComponent<Renderer>();
  if (WaterWheelTransform) WaterWheelMeshRendrer = WaterWheelTransform->GetComponent<Renderer>();
  ShowWater(false);
}

void WaterWheel::FixedUpdate() {
  if (!WheelTransform || !WaterWheelTransform) return;
  const float spin = WheelTransform->localRotation().eulerAngles().x;
  // The wheel's x angle becomes the paddle's y angle beside a fixed 90 about z: x = 30 gives (0,
  // 30, 90).
  WaterWheelTransform->SetLocalRotation(Quaternion::Euler(0, spin, 90));
}

void WaterWheel::OnTriggerStay(Collider& other) {
  if (other.gameObject().CompareTag("Water")) ShowWater(true);
}

void WaterWheel::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Water")) ShowWater(false);
}

void WaterWheel::ShowWater(bool inWater) {
  if (WheelMeshRendrer) WheelMeshRendrer->setEnabled(!inWater);
  if (WaterWheelMeshRendrer) WaterWheelMeshRendrer->setEnabled(inWater);
}

}  // namespace vg
