// Chase camera views. Each view is computed from the car's pose; the third-person view
// trails smoothly, the others are rigid.
#include "platform/vehicle/CarCamera.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Quaternion.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/HoodViewReceiver.h"

namespace vg {

const char* ToString(CameraMode mode) {
  switch (mode) {
    case CameraMode::TPS: return "TPS";
    case CameraMode::FPS: return "FPS";
    case CameraMode::WHEEL: return "WHEEL";
    case CameraMode::FIXED: return "FIXED";
    case CameraMode::CINEMATIC: return "CINEMATIC";
    case CameraMode::TOP: return "TOP";
  }
  return "?";
}

void CarCamera::SetTarget(CarController* car) {
  playerCar = car;
  ViewChanged();
}

void CarCamera::ChangeCamera() {
  // Relies on the enumerators running from 0 without gaps: TOP gives (5 + 1) % 6 = 0, which is
  // TPS. A mode added at the end is skipped until kCameraModeCount grows too.
  ChangeCamera(static_cast<CameraMode>((static_cast<int>(cameraMode) + 1) % kCameraModeCount));
}

void CarCamera::ChangeCamera(CameraMode mode) {
  cameraMode = mode;
  ViewChanged();
}

// Runs after a change of car or mode. Without a car nothing happens, but the mode is kept and
// takes effect at the next SetTarget.
void CarCamera::ViewChanged() {
  CarController* car = playerCar.get();
  if (!car) return;
  const bool hood = isFirstPerson();
  for (HoodViewReceiver* r : car->gameObject().GetComponentsInChildren<HoodViewReceiver>(true)) {
    if (hood) {
      r->showHoodCamera();
      ++hoodShownCalls;
    } else {
      r->HideHoodCamera();
      ++hoodHiddenCalls;
    }
  }
  if (cameraMode == CameraMode::FIXED) {
    // A roadside spot ahead of the car, which then drives past it.
    const GameObject& o = car->gameObject();
    // Taken once per view change, so the spot stays put while the car moves.
    fixedPoint_ = o.position() + o.forward() * 25.0f + o.right() * 6.0f + Vector3::up() * 2.0f;
  }
  // Snaps so a new view starts in place instead of gliding over. A disabled camera is not moved,
  // though the receivers and fixedPoint_ are already updated.
  if (isActiveAndEnabled()) Place(true);
}

void CarCamera::LateUpdate() { Place(false); }

void CarCamera::Place(bool snap) {
  CarController* car = playerCar.get();
  if (!car) return;
  const GameObject& o = car->gameObject();
  const VehicleTemplate& t = car->carTemplate;
  GameObject& self = gameObject();
  const Vector3 carPos = o.position();
  const float dt = engine().time().deltaTime;
  switch (cameraMode) {
    case CameraMode::TPS: {
      // Behind along the heading on the ground plane, so a tumbling car does not spin the view.
      Vector3 heading = Vector3::ProjectOnPlane(o.forward(), Vector3::up()).normalized();
      // A car pointing straight up or down has no heading on the ground, so world forward stands
      // in.
      if (heading == Vector3::zero()) heading = Vector3::forward();
      const Vector3 want = carPos - heading * tpsDistance + Vector3::up() * tpsHeight;
      // Exponential easing closes the same share of the gap per second at any frame rate: with
      // tpsFollow 6 and dt 1/60, k = 1 - exp(-0.1), about 0.095.
      const float k = snap ? 1.0f : 1.0f - std::exp(-tpsFollow * dt);
      const Vector3 p = Vector3::Lerp(self.position(), want, k);
      // Aims from the smoothed position, not the wanted one, so the car stays centred while the
      // camera lags.
      self.SetPositionAndRotation(p, Quaternion::LookRotation(carPos + Vector3::up() * 0.8f - p));
      break;
    }
    case CameraMode::FPS:
      // Scales with the body and takes the car's full rotation, so the view pitches and rolls with
      // it.
      self.SetPositionAndRotation(o.TransformPoint({0, t.body.size.y * 0.5f + 0.15f, t.body.size.z * 0.2f}), o.rotation());
      break;
    case CameraMode::WHEEL: {
      // Wheel 0 is the front left; the eye sits outside, above and behind it, looking along the
      // car.
      const Vector3 w = t.wheels[0].position;
      self.SetPositionAndRotation(o.TransformPoint({w.x - 0.35f, w.y + 0.25f, w.z - 0.9f}), o.rotation());
      break;
    }
    case CameraMode::FIXED:
      self.SetPositionAndRotation(fixedPoint_, Quaternion::LookRotation(carPos - fixedPoint_));
      break;
    case CameraMode::CINEMATIC: {
      // A snap does not advance the orbit, and the angle is kept across view changes, so the
      // circle resumes where it stopped.
      if (!snap) cinematicAngle_ += cinematicSpeed * dt;
      const Quaternion around = Quaternion::AngleAxis(cinematicAngle_, Vector3::up());
      const Vector3 p = carPos + around * Vector3{0, 2.5f, -cinematicRadius};
      self.SetPositionAndRotation(p, Quaternion::LookRotation(carPos - p));
      break;
    }
    case CameraMode::TOP: {
      Vector3 heading = Vector3::ProjectOnPlane(o.forward(), Vector3::up()).normalized();
      if (heading == Vector3::zero()) heading = Vector3::forward();
      // The view direction is vertical, so the heading serves as the up vector and the car's front
      // points up the screen.
      self.SetPositionAndRotation(carPos + Vector3::up() * topHeight, Quaternion::LookRotation(-Vector3::up(), heading));
      break;
    }
  }
}

}  // namespace vg
