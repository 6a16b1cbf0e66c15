// The car that left the world gets the reset button.
#include "level/FallCatcher.h"

#include <algorithm>

#include "level/LevelVehicleSpawner.h"
#include "platform/vehicle/CarController.h"
#include "profile/MConstants.h"

namespace vg {

void FallCatcher::Enclose(const TrackBox& box) {
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 local{(corner & 1 ? 0.5f : -0.5f) * box.size.x, (corner & 2 ? 0.5f : -0.5f) * box.size.y,
                        (corner & 4 ? 0.5f : -0.5f) * box.size.z};
    const Vector3 p = box.center + box.rotation * local;
    min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z)};
    max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z)};
  }
}

bool FallCatcher::Lost(Vector3 p) const {
  // A position that is not a number is lost too: every comparison with it fails.
  const bool inside = p.y >= min_.y - kFallDepth && p.y <= max_.y + kCeiling && p.x >= min_.x - kEdgeMargin &&
                      p.x <= max_.x + kEdgeMargin && p.z >= min_.z - kEdgeMargin && p.z <= max_.z + kEdgeMargin;
  return !inside;
}

void FallCatcher::FixedUpdate() {
  // A finished run keeps its car where it ended (frozen under the results screen).
  if (MConstants::isGameOver) return;
  LevelVehicleSpawner* spawner = LevelVehicleSpawner::instance.get();
  const CarController* car = spawner ? spawner->car() : nullptr;
  if (!car || !Lost(car->gameObject().position())) return;
  ++catches;
  spawner->ResetCar();
}

}  // namespace vg
