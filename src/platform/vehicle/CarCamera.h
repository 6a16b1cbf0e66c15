// The chase camera: follows the player's car in one of six views and steps through them.
// It sits on the main camera's object and moves it after everything else moved. On every
// change of view it tells the car's hood-view receivers: shown for the first-person (hood)
// view, hidden for every other. Switching the component off leaves the view where it is.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"

namespace vg {

class CarController;

enum class CameraMode { TPS, FPS, WHEEL, FIXED, CINEMATIC, TOP };
inline constexpr int kCameraModeCount = 6;
const char* ToString(CameraMode mode);

class CarCamera : public Component {
 public:
  Ref<CarController> playerCar;  // the followed car
  CameraMode cameraMode = CameraMode::TPS;

  float tpsDistance = 6.5f;   // behind the car, metres
  float tpsHeight = 2.4f;
  float tpsFollow = 6.0f;     // how fast the third-person view catches up, per second
  float topHeight = 28.0f;
  float cinematicRadius = 9.0f;
  float cinematicSpeed = 20.0f;  // degrees per second around the car

  // Counts of the hood-view calls made, for the state report and tests.
  int hoodShownCalls = 0;
  int hoodHiddenCalls = 0;

  // Follows `car` (null: nothing) and shows the current view of it from scratch.
  void SetTarget(CarController* car);
  // The next view, after TOP the first again.
  void ChangeCamera();
  void ChangeCamera(CameraMode mode);
  bool isFirstPerson() const { return cameraMode == CameraMode::FPS; }

  void LateUpdate() override;

 private:
  void ViewChanged();
  void Place(bool snap);

  Vector3 fixedPoint_;
  float cinematicAngle_ = 0;
};

}  // namespace vg
