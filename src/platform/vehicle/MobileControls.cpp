// On-screen controls: one pointer, hit-tested against the visible widgets; the engine's
// named axes (which the keyboard also drives) for everything a desktop stands in for.
#include "platform/vehicle/MobileControls.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"

namespace vg {
namespace {

template <class W>
void Show(const Ref<W>& w, bool on) {
  if (W* p = w.get()) p->setEnabled(on);
}

template <class W>
bool Touched(const Ref<W>& w, const Input& in) {
  const W* p = w.get();
  if (!p || !p->visible() || !in.GetMouseButton(0)) return false;
  const Vector3 m = in.mousePosition();
  return p->rect.Contains(m.x, m.y);
}

}  // namespace

void MobileControls::PressReset() {
  ++resetPresses;
  if (onReset) onReset();
}

void MobileControls::PressCamera() {
  if (CarCamera* c = chaseCamera.get()) c->ChangeCamera();
}

void MobileControls::PressPause() {
  ++pausePresses;
  if (onPause) onPause();
}

void MobileControls::ShowWidgets(bool on) {
  shown_ = VehicleSettings::Instance().selectedMobileController;
  using S = VehicleSettings::MobileController;
  const bool arrows = shown_ == S::TouchScreen || shown_ == S::Joystick;
  for (const Ref<Image>& w : {gasPedal, brakePedal, nitroButton, handbrakeButton}) Show(w, on);
  Show(leftArrow, on && arrows);
  Show(rightArrow, on && arrows);
  Show(steeringWheel, on && shown_ == S::SteeringWheel);
  for (const Ref<Button>& b : {resetButton, cameraButton, pauseButton}) Show(b, on);
}

void MobileControls::OnEnable() {
  input_.Release();
  wheelGrabbed_ = false;
  ShowWidgets(true);
}

void MobileControls::OnDisable() {
  ShowWidgets(false);
  input_.Release();
  last_ = {};
  if (CarController* c = car.get()) c->controls = {};
}

DriveInputSample MobileControls::Sample() {
  const Input& in = engine().input();
  DriveInputSample s;
  // The engine folds the keyboard into its axes; a key held is taken as a key, so that each
  // scheme can give keys its own feel, and the axis then counts only when it says more.
  const float keySteer = (in.GetKey(KeyCode::RightArrow) || in.GetKey(KeyCode::D) ? 1.0f : 0.0f) -
                         (in.GetKey(KeyCode::LeftArrow) || in.GetKey(KeyCode::A) ? 1.0f : 0.0f);
  const float steerAxis = in.GetAxis("steer");
  s.keys.steer = keySteer;
  s.axes.steer = keySteer != 0 && steerAxis == keySteer ? 0.0f : steerAxis;
  s.axes.throttle = in.GetAxis("throttle");
  s.axes.brake = in.GetAxis("brake");
  s.axes.boost = in.GetAxis("boost");
  s.axes.handbrake = in.GetAxis("handbrake");

  s.touch.throttle = Touched(gasPedal, in) ? 1.0f : 0.0f;
  s.touch.brake = Touched(brakePedal, in) ? 1.0f : 0.0f;
  s.touch.boost = Touched(nitroButton, in) ? 1.0f : 0.0f;
  s.touch.handbrake = Touched(handbrakeButton, in) ? 1.0f : 0.0f;
  s.touch.steer = (Touched(rightArrow, in) ? 1.0f : 0.0f) - (Touched(leftArrow, in) ? 1.0f : 0.0f);

  // The wheel is grabbed where the finger went down on it and held until it lifts.
  if (in.GetMouseButtonDown(0) && Touched(steeringWheel, in)) wheelGrabbed_ = true;
  if (!in.GetMouseButton(0) || !steeringWheel || !steeringWheel->visible()) wheelGrabbed_ = false;
  if (wheelGrabbed_) {
    const Rect& r = steeringWheel->rect;
    const float half = std::max(r.width / 2, 1.0f);
    s.wheelHeld = true;
    s.wheelTouchAngle = std::clamp((in.mousePosition().x - (r.x + half)) / half, -1.0f, 1.0f) * DriveInput::kWheelLock;
  }
  return s;
}

void MobileControls::Update() {
  if (VehicleSettings::Instance().selectedMobileController != shown_) ShowWidgets(true);
  const Input& in = engine().input();
  // A key stands for its on-screen button, so it works only while a finger could reach that
  // button: shown, and not under a screen such as the results, the pause menu or an ad.
  if (in.GetKeyDown(KeyCode::R) || in.GetKeyDown(KeyCode::C) || in.GetKeyDown(KeyCode::P)) {
    const HitTest screen(engine());
    const auto reachable = [&screen](const Ref<Button>& b) {
      return b && HitTest::Usable(*b) && !screen.CoveredBy(*b);
    };
    if (in.GetKeyDown(KeyCode::R) && reachable(resetButton)) PressReset();
    if (in.GetKeyDown(KeyCode::C) && reachable(cameraButton)) PressCamera();
    if (in.GetKeyDown(KeyCode::P) && reachable(pauseButton)) PressPause();
  }
  last_ = input_.Map(shown_, Sample(), engine().time().deltaTime);
  if (CarController* c = car.get()) c->controls = last_;
}

}  // namespace vg
