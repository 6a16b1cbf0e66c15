// A pickup zone. The player parks in it until the radial display fills (0.375 s of game time
// inside); the car is then held still behind the black fade while the boarding camera shows
// the goods being loaded, and a second later control comes back with the goods on the truck
// and the pickup recorded in isPassengerPicked. Leaving the zone before the fill completes
// resets it; once picked, the zone never fills again.
#pragma once

#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"

namespace vg {

class PassengersSitting;

class PickPassengers : public Component {
 public:
  Ref<Image> pickRadial;  // taken from the HUD's pickProgress at start
  std::vector<Ref<PassengersSitting>> passenger;
  bool hidePassengar = false;
  bool check = false;                 // the pickup has been performed
  bool checkForPassengerSit = false;  // the boarding step is still to be scheduled
  Ref<Camera> mainCam;
  Ref<GameObject> player;
  Ref<GameObject> innerCam;
  bool isReady = false;  // the car is inside the zone
  Ref<GameObject> GoodsToPick;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Update() override;

  // The boarding steps, called by name after the pickup.
  void Method();
  void BackOnTrack();

  // The fill, shown by pickRadial when there is one: above 0.99 completes the pickup.
  float fill() const { return fill_; }

 private:
  void FindPlayerAndCamera();
  void Pick();
  void SetFill(float fill);
  void ShowRadial(bool on);
  void SetInnerCamera(bool on);

  float fill_ = 0;
};

}  // namespace vg
