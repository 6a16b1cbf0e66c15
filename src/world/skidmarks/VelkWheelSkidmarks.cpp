// The player's wheels' emitter set-up.
#include "world/skidmarks/VelkWheelSkidmarks.h"

namespace vg {

void VelkWheelSkidmarks::Start() {
  wheel_col = gameObject().GetComponent<WheelCollider>();
  vehicleRigid = vehicle ? vehicle->GetComponent<Rigidbody>() : nullptr;
  FindManager();
}

}  // namespace vg
