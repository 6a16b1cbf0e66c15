// The results screen of a level scene. Its object starts inactive; the HUD's GameOver
// activates it, and each activation does the whole end of a run in one pass: win or loss
// panel and reason, reward draws, level progress, rating prompt, skip offer, analytics,
// credit, save and advertisements. Its buttons retry, skip for gold, go on or leave.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace vg {

class GameOverMenuManager : public Component {
 public:
  static constexpr std::int32_t kSkipOfferGold = 2000;  // balance that makes the skip offered
  static constexpr std::int32_t kSkipPrice = 1500;      // what the skip takes
  static constexpr std::int32_t kLastLevel = 15;        // Retry never loads a level beyond it

  Ref<GameObject> SkipUI;
  Ref<GameObject> skipButton;
  Ref<GameObject> CompleteUI;
  Ref<GameObject> FailUI;
  Ref<GameObject> RateUsUI;
  Ref<GameObject> winImage;
  Ref<GameObject> loseImage;
  Ref<Text> goldReward;
  Ref<Text> cashReward;  // the cash every run pays, shown beside the gold (may be unset)
  Ref<Text> reasonToFail;
  std::string winOrLose;  // "Won" or "Lost" after an activation
  Ref<GameObject> GameOverMenu;
  Ref<GameObject> ViewAdvertisment;
  // Shown when the run's save did not reach the file, so no reward looks kept that was not.
  Ref<GameObject> notSavedNotice;
  static constexpr const char* kNotSavedText = "Progress could not be saved";

  // The rewards of the last pass, kept for the host's report and for tests.
  std::int32_t lastGoldReward = 0;
  std::int32_t lastCashReward = 0;
  std::int32_t lastXpReward = 0;

  void OnEnable() override;

  void ShowAd();
  void Retry();
  void Continue();
  void NextLevel();
  void skipButtonClick();
  void skipLevelYesClick();
  void skipLevelNoClick();
  void closeRateUs();
  void RateUSURL();
  void NeverShoRateUS();
  static std::string FloatToTime(float toConvert, std::string_view format);

  // Gold reward bands by level number: [lower, upper) of the draw for a win.
  struct GoldBand {
    std::int32_t lower;
    std::int32_t upper;
  };
  static GoldBand WinGoldBand(std::int32_t levelNumber);

 private:
  void EndOfRunPass();
  void SetAnalytics();
  void ShowLoading();
};

}  // namespace vg
