// The mode-selection screen: free drive goes to the garage, level mode to the environment
// screen. Entering it may announce and then show a menu interstitial, and asks for the banner.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class ModeSelectionMenu : public Component {
 public:
  static constexpr int kUnlockAfterLevel = 4;  // the overlay goes once level 5 is unlocked
  static constexpr float kAdDelay = 0.5f;      // between the notice and the interstitial

  Ref<GameObject> lockOverlay;
  Ref<GameObject> endlessModeInfo;

  void Awake() override;
  void OnEnable() override;

  // Bound to the mode buttons: 1 free drive, 2 and 3 level mode.
  void SelectMode(int id);
  void LoadLevel(int id);
  void showAd();
  void showEndlessLockInfo();
  void hideEndlessLockInfo();

 private:
  void ApplyUnlockRule();
};

}  // namespace vg
