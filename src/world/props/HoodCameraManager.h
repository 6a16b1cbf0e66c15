// Hood view on a car: in the chase camera's first-person view the body parts that would block
// the view are hidden and the hood-view objects (dashboard, bonnet) shown; every other view
// shows the body again.
#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderer.h"
#include "platform/vehicle/HoodViewReceiver.h"

namespace vg {

class HoodCameraManager : public HoodViewReceiver {
 public:
  std::vector<Ref<Renderer>> VehicleMain;
  std::vector<Ref<GameObject>> hoodCameraEntities;

  void Start() override { HideHoodCamera(); }
  void showHoodCamera() override { Show(true); }
  void HideHoodCamera() override { Show(false); }

 private:
  void Show(bool hood);
};

}  // namespace vg
