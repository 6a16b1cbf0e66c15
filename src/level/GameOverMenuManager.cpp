// The results screen's end-of-run pass and buttons.
#include "level/GameOverMenuManager.h"

#include <cmath>

#include "level/HudMenuManager.h"
#include "level/LevelScenes.h"
#include "level/LevelVehicleSpawner.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Minimap.h"
#include "profile/Balances.h"
#include "profile/MConstants.h"
#include "profile/MenuRequests.h"
#include "profile/PlayerDataController.h"
#include "profile/SceneNames.h"
#include "services/AdsManager.h"
#include "services/AnalyticsScript.h"

namespace vg {

namespace {

void SetActive(const Ref<GameObject>& object, bool value) {
  if (object) object->SetActive(value);
}

bool LevelMode() { return MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL; }

AnalyticsParameters LevelIndex() { return {{"level_index", std::to_string(MConstants::CurrentLevelNumber)}}; }

}  // namespace

// The first bound that fits decides, so level 3 draws from 550 to 699 and level 4 from 1700 to
// 1999. Levels from 13 on share the last band.
GameOverMenuManager::GoldBand GameOverMenuManager::WinGoldBand(std::int32_t level) {
  if (level <= 3) return {550, 700};
  if (level <= 6) return {1700, 2000};
  if (level <= 9) return {3000, 3500};
  if (level <= 12) return {8000, 10000};
  return {7500, 9000};  // lower than the band before it, as authored
}

void GameOverMenuManager::OnEnable() { EndOfRunPass(); }

// Rewards are drawn and shown before the profile is needed, so without a store the screen still
// fills in but nothing is credited or saved. With a store the order matters: level progress moves
// first, the skip offer is judged against it, and the credit comes just before the save.
void GameOverMenuManager::EndOfRunPass() {
  Engine& e = engine();
  HudMenuManager* hud = HudMenuManager::instance.get();
  if (hud) hud->LapCompleteRemove();

  AdsManager* broker = AdsManager::instance.get();
  if (broker && broker->isGamePlayAdReadyToShow()) {
    SetActive(ViewAdvertisment, true);
    SetActive(GameOverMenu, false);
    // The results menu stays hidden behind the advertisement notice for one second, then ShowAd
    // swaps the two. The rest of the pass does not wait for that.
    Invoke("ShowAd", &GameOverMenuManager::ShowAd, 1.0f);
  } else {
    SetActive(GameOverMenu, true);
    SetActive(ViewAdvertisment, false);
  }

  // Cash and experience are drawn before the outcome is looked at, so a lost run pays them from
  // the same ranges as a won one. Only the gold depends on the result.
  const std::int32_t cash = e.random().Range(500, 1000);
  const std::int32_t xp = e.random().Range(200, 300);
  std::int32_t gold = 0;
  AnalyticsScript* analytics = AnalyticsScript::instance.get();
  if (MConstants::isPlayerWin) {
    SetActive(CompleteUI, true);
    SetActive(winImage, true);
    SetActive(FailUI, false);
    SetActive(loseImage, false);
    const GoldBand band = WinGoldBand(MConstants::CurrentLevelNumber);
    gold = e.random().Range(band.lower, band.upper);
    winOrLose = "Won";
    if (analytics) {
      AnalyticsParameters p = LevelIndex();
      p.emplace("WinOrLoose", winOrLose);
      analytics->AddAnalyticsEvent("level_complete", p);
    }
  } else {
    SetActive(CompleteUI, false);
    SetActive(FailUI, true);
    SetActive(loseImage, true);
    winOrLose = "Lost";
    // A lost level pays no gold, while a lost run in another mode still draws a small consolation
    // from 20 up to 50.
    if (LevelMode()) {
      gold = 0;
      if (analytics) {
        AnalyticsParameters p = LevelIndex();
        p.emplace("WinOrLoose", winOrLose);
        analytics->AddAnalyticsEvent("level_fail", p);
      }
    } else {
      gold = e.random().Range(20, 50);
    }
    if (reasonToFail) {
      // The flags are tested in order of precedence: a missed pickup hides a lost race, which
      // hides a timeout. A loss with none of them set is reported as a crash.
      reasonToFail->text = MConstants::isPassengerMissed ? "You Missed The Pacakage!"
                           : MConstants::isRaceLost      ? "You Lost The Race!"
                           : MConstants::isTimeOver      ? "Time Over!"
                                                         : "You Crashed!";
    }
    SetActive(winImage, false);
  }
  if (goldReward) goldReward->text = std::to_string(gold);
  if (cashReward) cashReward->text = std::to_string(cash);
  lastGoldReward = gold;
  lastCashReward = cash;
  lastXpReward = xp;

  if (LevelVehicleSpawner* spawner = LevelVehicleSpawner::instance.get(); spawner && spawner->minimap)
    spawner->minimap->gameObject().root().SetActive(false);

  PlayerDataController* store = PlayerDataController::Instance.get();
  if (!store) return;
  PlayerDataSerializeable& profile = store->playerData;

  if (MConstants::isPlayerWin) {
    // Only a win on the newest unlocked level opens another: with level 5 unlocked and selected,
    // winning it moves both numbers to 6, and 6 % 3 == 0 brings up the rating prompt unless it was
    // answered before. Winning an older level advances the selection alone.
    if (MConstants::CurrentLevelNumber == profile.LastUnlockedLevel) {
      profile.LastUnlockedLevel = AddClamped(profile.LastUnlockedLevel, 1);
      profile.currentSelectLevel = AddClamped(profile.currentSelectLevel, 1);
      if (!profile.isRateUSDone && profile.currentSelectLevel % 3 == 0) SetActive(RateUsUI, true);
    } else {
      profile.currentSelectLevel = AddClamped(profile.currentSelectLevel, 1);
    }
  }

  // A lost free-drive run has no level to skip, so the offer is made in level mode only.
  const bool offerSkip = LevelMode() && !MConstants::isPlayerWin && profile.PlayerGold >= kSkipOfferGold &&
                         MConstants::CurrentLevelNumber == profile.LastUnlockedLevel;
  // Set on each pass, so a button left visible by an earlier activation is hidden again. A lost
  // level earns no gold, so the balance tested is also the one the player keeps; at the 2000
  // threshold, paying 1500 leaves 500.
  SetActive(skipButton, offerSkip);

  SetAnalytics();

  profile.PlayerGold = AddClamped(profile.PlayerGold, gold);
  profile.PlayerCash = AddClamped(profile.PlayerCash, cash);
  profile.xpoints = AddClamped(profile.xpoints, xp);
  store->Save();
  // Read straight after Save, so the notice reflects this run's write and disappears again once a
  // later pass saves successfully.
  SetActive(notSavedNotice, !store->lastSaveWritten);

  if (broker) broker->RemoveBanner();
}

void GameOverMenuManager::SetAnalytics() {
  AnalyticsScript* analytics = AnalyticsScript::instance.get();
  if (!analytics) return;
  const std::string name = !LevelMode() ? "" : MConstants::isPlayerWin ? "level_complete" : "level_fail";
  analytics->AddAnalyticsEvent(name, MConstants::CurrentLevelNumber, LevelIndex());
}

// Runs one second after EndOfRunPass chose the advertisement path. The menu is put up before the
// broker is asked for, so the player gets the results buttons even if the broker is gone by then.
void GameOverMenuManager::ShowAd() {
  SetActive(ViewAdvertisment, false);
  SetActive(GameOverMenu, true);
  if (AdsManager* broker = AdsManager::instance.get()) broker->ShowPlacementAd();
}

void GameOverMenuManager::ShowLoading() {
  if (HudMenuManager* hud = HudMenuManager::instance.get()) SetActive(hud->loading, true);
}

void GameOverMenuManager::Retry() {
  // Skipping level 15 can select 16, which has to be pulled back to 15 before the scene is loaded.
  if (MConstants::CurrentLevelNumber > kLastLevel) MConstants::CurrentLevelNumber = kLastLevel;
  ShowLoading();
  engine().LoadScene(EnvironmentSceneName(engine()));
  if (AnalyticsScript* analytics = AnalyticsScript::instance.get())
    analytics->AddAnalyticsEvent("level_start", LevelIndex());
}

void GameOverMenuManager::Continue() {
  ShowLoading();
  // The request is a static that outlives the scene, so it is cleared explicitly here; NextLevel
  // is the exit that sets it.
  MenuRequests::isGoToGrage = false;
  engine().LoadScene(kUISceneName);
  if (AnalyticsScript* analytics = AnalyticsScript::instance.get()) analytics->AddAnalyticsEvent("GameOverExit", {});
}

void GameOverMenuManager::NextLevel() {
  ShowLoading();
  if (LevelMode()) MenuRequests::isGoToCampaign = true;
  MenuRequests::isGoToGrage = true;
  engine().LoadScene(kUISceneName);
}

void GameOverMenuManager::skipButtonClick() { SetActive(SkipUI, true); }

// Pays for the skip, moves the progress, saves, and then restarts through Retry on the newly
// selected level. Without a store nothing is charged and the same level is loaded again.
void GameOverMenuManager::skipLevelYesClick() {
  SetActive(SkipUI, false);
  PlayerDataController* store = PlayerDataController::Instance.get();
  if (store) {
    PlayerDataSerializeable& profile = store->playerData;
    profile.PlayerGold = SubtractClamped(profile.PlayerGold, kSkipPrice);
    // The progress rule matches that of a win: skipping the newest level 5 unlocks 6 and advances
    // the selection, while an older level advances only the selection.
    if (profile.LastUnlockedLevel == MConstants::CurrentLevelNumber) {
      profile.LastUnlockedLevel = AddClamped(MConstants::CurrentLevelNumber, 1);
      profile.currentSelectLevel = AddClamped(profile.currentSelectLevel, 1);
    } else if (MConstants::CurrentLevelNumber < profile.LastUnlockedLevel) {
      profile.currentSelectLevel = AddClamped(profile.currentSelectLevel, 1);
    }
    store->Save();
    // Retry works from the static level number, not from the profile, so the new selection must be
    // copied over before it is called.
    MConstants::CurrentLevelNumber = profile.currentSelectLevel;
  }
  Retry();
}

void GameOverMenuManager::skipLevelNoClick() { SetActive(SkipUI, false); }

void GameOverMenuManager::closeRateUs() { SetActive(RateUsUI, false); }

// The answer is saved at once: the next scene is the menu, which reads the file again, so an
// unsaved answer would be lost and the prompt would come back.
void GameOverMenuManager::RateUSURL() {
  SetActive(RateUsUI, false);
  if (PlayerDataController* store = PlayerDataController::Instance.get()) {
    store->playerData.isRateUSDone = true;
    store->Save();
  }
  engine().OpenURL(MConstants::RATE_US);
}

// Sets the same flag as RateUSURL but opens no page. EndOfRunPass checks that flag, so the prompt
// stays away afterwards.
void GameOverMenuManager::NeverShoRateUS() {
  SetActive(RateUsUI, false);
  if (PlayerDataController* store = PlayerDataController::Instance.get()) {
    store->playerData.isRateUSDone = true;
    store->Save();
  }
}

namespace {

// Whole number with at least `digits` digits, as the custom numeric formats "0", "00",
// "000" and "#0", "#00" print an integral value.
std::string Pad(float value, int digits) {
  // NaN and the infinities must be answered before the cast below, because converting them to an
  // integer is undefined.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  const double v = value;
  // The sign is taken off first so that padding counts digits only: with two digits, 7 becomes
  // "07" and -7 becomes "-07".
  std::string s = std::to_string(static_cast<long long>(std::fabs(v)));
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
  return (v < 0 ? "-" : "") + s;
}

}  // namespace

// Splits the time into parts, then lets a table row choose which to print. 75.25 gives 1 minute,
// 15 seconds and 25 hundredths, so "0:00.00" prints "1:15.25". Fractions are floored, not rounded.
std::string GameOverMenuManager::FloatToTime(float t, std::string_view format) {
  const float m = std::floor(t / 60.0f);
  const float s = std::fmod(std::floor(t), 60.0f);
  const float tenths = std::floor(std::fmod(t * 10.0f, 10.0f));
  const float hundredths = std::floor(std::fmod(t * 100.0f, 100.0f));
  const float thousandths = std::floor(std::fmod(t * 1000.0f, 1000.0f));
  struct Row {
    std::string_view key;
    bool minutes;    // minutes first, else seconds first
    int firstDigits; // digits of the first value
    int secondDigits;
    char separator;  // between the second and the third value; 0: no third value
    int thirdDigits;
    float third;
  };
  const Row rows[] = {
      {"0:00.00", true, 1, 2, '.', 2, hundredths},  {"0:00.0", true, 1, 2, '.', 1, tenths},
      {"0:00.000", true, 1, 2, '.', 3, thousandths}, {"#0:00", true, 1, 2, 0, 0, 0},
      {"#0:00.0", true, 1, 2, '.', 1, tenths},       {"#0:00.00", true, 1, 2, '.', 2, hundredths},
      {"#0:00.000", true, 1, 2, '.', 3, thousandths}, {"#00:00", true, 2, 2, 0, 0, 0},
      {"00.0", false, 2, 1, 0, 0, tenths},           {"00.00", false, 2, 2, 0, 0, hundredths},
      {"00.000", false, 2, 3, 0, 0, thousandths},    {"#0.0", false, 1, 1, 0, 0, tenths},
      {"#00.000", false, 2, 3, 0, 0, thousandths},
  };
  for (const Row& r : rows) {
    if (r.key != format) continue;
    // Rows that start with seconds drop the minutes and also use a colon before the fraction:
    // 75.25 under "00.00" prints "15:25".
    if (!r.minutes) return Pad(s, r.firstDigits) + ":" + Pad(r.third, r.secondDigits);
    std::string out = Pad(m, r.firstDigits) + ":" + Pad(s, r.secondDigits);
    if (r.separator) out += r.separator + Pad(r.third, r.thirdDigits);
    return out;
  }
  // The format must equal a key exactly; any other string ends here.
  return "error";
}

}  // namespace vg
