// The level grid's controller: plays unlocked levels, offers the level after the highest
// unlocked one for a rewarded video, and unlocks it when the video was watched: it is the
// ad broker's level receiver.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "profile/PlayerDataSerializeable.h"
#include "services/RewardedVideoReceiver.h"

namespace vg {

class MainMenuManager;
class LevelUIController;

class LevelSelectionMenuManager : public Component, public RewardedVideoReceiver {
 public:
  static inline Ref<LevelSelectionMenuManager> Instance;

  // The profile, taken when the screen is shown; owned by the profile store.
  PlayerDataSerializeable* playerData = nullptr;
  Ref<MainMenuManager> menuManger;
  std::vector<Ref<LevelUIController>> levelsList;

  void Awake() override;
  void OnEnable() override;

  // Bound to each level button with the button's own controller.
  void onLevelClick(LevelUIController& LUIControllr);
  void SelectEnviornMent();
  void LoadLevel();
  // Bound to the watch button of the level unlock popup.
  void UnlockLevelButtonClik();
  // A level-unlocking video was watched to the end: the next level opens, the choice
  // moves on by one, the profile is saved and the buttons refresh.
  void UnlockLevel();
  void OnRewardedVideoFinished() override { UnlockLevel(); }

 private:
  // The highest level number on the grid; 0 when the grid has no buttons.
  int LevelCount() const;
  // Sets the level the level scene will start, kept on the grid.
  void SetCurrentLevelNumber(int number);
};

}  // namespace vg
