// The on-screen driving controls: pedals, steering arrows or wheel, nitro and handbrake,
// and the reset, camera and pause buttons. While enabled it reads the input by the global
// control scheme and writes the player's car's controls each frame; switched off, its
// widgets hide and the car's controls are released. The start sequence switches it on.
// Reset and pause call receivers the level registers; camera steps the chase camera.
#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/VehicleSettings.h"

namespace vg {

class Button;
class CarCamera;
class CarController;
class Image;
class Widget;

class MobileControls : public Component {
 public:
  Ref<CarController> car;          // the player's car
  Ref<CarCamera> chaseCamera;      // stepped by the camera button

  Ref<Image> gasPedal, brakePedal, nitroButton, handbrakeButton;
  Ref<Image> leftArrow, rightArrow;  // buttons scheme
  Ref<Image> steeringWheel;          // steering-wheel scheme
  Ref<Button> resetButton, cameraButton, pauseButton;

  std::function<void()> onReset;   // the level's respawn
  std::function<void()> onPause;   // the level's pause screen
  int resetPresses = 0, pausePresses = 0;

  void PressReset();
  void PressCamera();
  void PressPause();

  const DriveControls& lastControls() const { return last_; }
  VehicleSettings::MobileController shownScheme() const { return shown_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ShowWidgets(bool on);
  DriveInputSample Sample();

  DriveInput input_;
  DriveControls last_;
  VehicleSettings::MobileController shown_ = VehicleSettings::MobileController::TouchScreen;
  bool wheelGrabbed_ = false;
};

}  // namespace vg
