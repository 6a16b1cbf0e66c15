// The garage screen: shows one car at a time, browses cars 1 to 5 with a drive-away switch,
// shows the four stat bars with the preview of the next upgrade, and buys (gold) and
// upgrades (cash) the car on show once the menu controller's gates have confirmed.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/StaticState.h"
#include "platform/engine/Vector3.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

namespace vg {

class MainMenuManager;
struct PlayerCar;

class VehicleMenuManager : public Component {
 public:
  static constexpr int minCars = 1;
  static constexpr int maxCars = 5;
  // Stat values that fill a bar completely; the scene may apply authored values.
  static inline float MAX_SPEED = 220.0f;
  static inline float MAX_ACC = 50.0f;
  static inline float MAX_CTRL = 100.0f;
  static inline float MAX_N2O = 100.0f;
  // Where a car that has left the stage waits, hidden, until it is shown again.
  static constexpr Vector3 parkPosition{-24.36f, 1.51f, 13.45f};
  static constexpr float browseLockout = 1.5f;
  static constexpr float arrivalDistance = 2.0f;

  // Scene fields.
  std::vector<Ref<GameObject>> GarageCars;  // car n is element n - 1; each has a CarDisplayAnimation
  Ref<MainMenuManager> menuManger;
  Ref<GameObject> carLock;
  Ref<GameObject> target;  // where an outgoing car drives to
  float speed = 10.0f;     // world units per second of the outgoing car
  Ref<GameObject> BuyButton;
  Ref<GameObject> UpgradeButton;
  Ref<GameObject> FullyUpgradedButton;
  Ref<Text> BuyPrice;
  Ref<Text> UpgradePrice;
  // Index 1 shows the current value, every other image the value after one more upgrade.
  std::vector<Ref<Image>> SpeedBars;
  std::vector<Ref<Image>> AccBars;
  std::vector<Ref<Image>> CtrlBars;
  std::vector<Ref<Image>> N2oBars;

  // Run-time state.
  int currentCar = 1;
  int previousCar = 1;
  bool move = false;
  bool isMoveAble = true;
  PlayerDataSerializeable* playerData = nullptr;  // the store's profile, taken when shown

  void OnEnable() override;   // screen shown
  void OnDisable() override;  // screen hidden
  void Update() override;     // drives the outgoing car during a switch

  void refreshContent();
  void loadNextCar();
  void loadPreviousCar();
  void makeMoveAble();
  void upgrade();
  void Unlock();
  void ShowRewardedAdd();

  // The fill of a stat bar: the current value, or the value after one more upgrade.
  static float BarFill(float value, float maximum, bool preview);

  static void ResetStaticStateForTests() {
    MAX_SPEED = 220.0f;
    MAX_ACC = 50.0f;
    MAX_CTRL = 100.0f;
    MAX_N2O = 100.0f;
  }
  static inline const bool registered_ = StaticState::Register(&ResetStaticStateForTests);

 private:
  PlayerDataSerializeable* Profile();
  // Cars the garage can show: 1..5, fewer when the profile or the scene has fewer.
  int CarCount();
  GameObject* CarObject(int number) const;
  PlayerCar* SelectedCar();
  void Browse(bool next);
  void ShowCar(int number);
  void Park(int number);
  void AfterPurchase();

  Ref<PlayerDataController> store_;
};

}  // namespace vg
