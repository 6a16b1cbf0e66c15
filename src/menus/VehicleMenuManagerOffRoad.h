// The simpler garage screen: browses and buys cars but does not upgrade them. A car is
// switched at once and lifted a little as it comes on show; the browse range follows the
// number of car objects; the screen never opens on a locked car but on the last unlocked
// car it showed.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

namespace vg {

class MainMenuManager;
struct PlayerCar;

class VehicleMenuManagerOffRoad : public Component {
 public:
  static constexpr int minCars = 1;
  static constexpr float previousLockout = 0.2f;
  static constexpr float nextLockout = 0.25f;
  static constexpr float lift = 0.2f;  // world units up, on every showing by a browse

  // Scene fields.
  std::vector<Ref<GameObject>> GarageCars;  // car n is element n - 1
  Ref<MainMenuManager> menuManger;
  Ref<GameObject> carLock;
  Ref<GameObject> BuyButton;
  Ref<Text> BuyPrice;

  // Run-time state.
  int currentCar = 1;
  int previousCar = 1;
  int maxCars = 5;  // the number of car objects, taken when shown
  bool isMoveAble = true;
  PlayerDataSerializeable* playerData = nullptr;  // the store's profile, taken when shown

  void OnEnable() override;  // screen shown

  void refreshContent();
  void loadNextCar();
  void loadPreviousCar();
  void makeMoveAble();
  void Unlock();
  void ShowRewardedAdd();

 private:
  PlayerDataSerializeable* Profile();
  GameObject* CarObject(int number) const;
  PlayerCar* SelectedCar();
  void Browse(bool next);

  Ref<PlayerDataController> store_;
};

}  // namespace vg
