// The name of the car on show in the garage, and how far it is upgraded. It follows the
// profile's selected car, so it changes as the player browses and after every purchase.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace vg {

class GarageCarName : public Component {
 public:
  std::vector<std::string> names;  // car n is entry n - 1; a car without one is "Car n"
  int maxUpgrades = 5;             // upgrades a car takes before it is fully upgraded
  Ref<Text> name;
  Ref<Text> upgrades;              // "Upgrades 2 of 5", hidden while the car is locked

  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
  bool shown_ = false;
  int shownCar_ = 0, shownLevel_ = 0;
  bool shownLocked_ = false;
};

}  // namespace vg
