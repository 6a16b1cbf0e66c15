// The level HUD: gold, race position and lap texts, the wrong-way and lap banners, and the
// operations that end a run (GameComplete at the finish, GameOver for the results screen,
// FreezVehicle to stop the car).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "profile/MenuRequests.h"

namespace vg {

class HudMenuManager : public Component {
 public:
  static inline Ref<HudMenuManager> instance;
  // A copy of the settings screen's sensitivity slider; nothing reads it.
  static inline float& sensitivity = MenuRequests::sensitivity;

  Ref<GameObject> gameOverMenu;
  Ref<GameObject> wrongWay;
  Ref<GameObject> LapCompleteGo;
  std::vector<Ref<Text>> lapText;
  std::vector<Ref<Text>> posText;
  Ref<GameObject> parkingProgress;
  Ref<GameObject> pickProgress;
  Ref<GameObject> loading;
  Ref<GameObject> blackImage;
  Ref<GameObject> fireWorks;
  Ref<Text> CoinsText;
  Ref<GameObject> AddGold;
  Ref<GameObject> camTut;

  void Awake() override;
  void Start() override;

  void GameOver();
  void GameComplete();
  void FreezVehicle();
  void WrongWay();
  void RightWay();
  void LapComplete();
  void LapCompleteRemove();
  void updatePos(std::int32_t pos);
  void AddCoins();

  // True once GameComplete ran: the run is decided and the finish reached.
  bool finishReached() const { return finishReached_; }

 private:
  bool finishReached_ = false;
};

}  // namespace vg
