// Level HUD and run end.
#include "level/HudMenuManager.h"

#include <cstdint>
#include <string>

#include "level/CoinAddedIndicator.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "profile/Balances.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"
#include "services/AnalyticsScript.h"

namespace vg {
namespace {
void Show(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

// The flags are statics that outlive a scene load, so they are cleared here; otherwise a new run
// would begin already over, or report the last run's reason for failing.
void HudMenuManager::Awake() {
  instance = this;
  MConstants::isGameOver = false;
  MConstants::isPassengerMissed = false;
  MConstants::isRaceLost = false;
  if (PlayerDataController::Instance && CoinsText)
    CoinsText->text = std::to_string(PlayerDataController::Instance->playerData.PlayerGold);
  updatePos(1);
}

void HudMenuManager::Start() {
  if (MConstants::CurrentGameMode != MConstants::GAME_MODES::LEVEL || !AnalyticsScript::instance) return;
  const std::int32_t n = MConstants::CurrentLevelNumber;
  AnalyticsScript::instance->AddAnalyticsEvent("level_start", n, {{"level_index", std::to_string(n)}});
}

// Activating the menu starts the results pass, so isGameOver and the win and reason flags must be
// settled before that.
void HudMenuManager::GameOver() {
  MConstants::isGameOver = true;
  Show(gameOverMenu, true);
  Invoke("FreezVehicle", &HudMenuManager::FreezVehicle, 2.0f);
}

// Reaching the finish of a pickup level without the passenger is a loss, not a win.
void HudMenuManager::GameComplete() {
  finishReached_ = true;
  const LevelsManager* levels = LevelsManager::instance.get();
  const Level* level = levels ? levels->CurrentLevel() : nullptr;
  if (!MConstants::isPassengerPicked && level && level->isPickUpLevel) {
    MConstants::isPlayerWin = false;
    MConstants::isPassengerMissed = true;
  } else {
    MConstants::isPlayerWin = true;
  }
  // The run is decided here: the clock sees finishReached() and counts no more.
  Show(parkingProgress, false);
  Show(fireWorks, true);
  // Counted from the finish, the car freezes after 1 second and the results open after 2.
  // GameOver's own freeze follows at 4 seconds and finds the body already kinematic.
  Invoke("FreezVehicle", &HudMenuManager::FreezVehicle, 1.0f);
  Invoke("GameOver", &HudMenuManager::GameOver, 2.0f);
}

void HudMenuManager::FreezVehicle() {
  GameObject* player = engine().FindWithTag("Player");
  if (!player) return;
  // A kinematic body no longer answers to forces or gravity, so the car stays where it is.
  if (Rigidbody* body = player->GetComponent<Rigidbody>()) body->isKinematic = true;
}

void HudMenuManager::WrongWay() { Show(wrongWay, true); }
void HudMenuManager::RightWay() { Show(wrongWay, false); }

void HudMenuManager::LapComplete() {
  Show(LapCompleteGo, true);
  Invoke("LapCompleteRemove", &HudMenuManager::LapCompleteRemove, 2.0f);
}

void HudMenuManager::LapCompleteRemove() { Show(LapCompleteGo, false); }

void HudMenuManager::updatePos(std::int32_t pos) {
  // The field size is fixed in the text: position 3 reads "3/6 Pos".
  const std::string text = std::to_string(pos) + "/6 Pos";
  for (const Ref<Text>& t : posText)
    if (t) t->text = text;
}

void HudMenuManager::AddCoins() {
  if (PlayerDataController::Instance) {
    // A reference into the profile, so the coin changes the balance in memory at once. Nothing is
    // saved here; the store's next Save writes it.
    std::int32_t& gold = PlayerDataController::Instance->playerData.PlayerGold;
    gold = AddClamped(gold, CoinAddedIndicator::kCoinGold);
    if (CoinsText) CoinsText->text = std::to_string(gold);
  }
  Show(AddGold, false);
}

}  // namespace vg
