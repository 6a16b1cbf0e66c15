// Rating prompt pages and answers. The answer is not saved here; it reaches the file with
// the profile's next save.
#include "menus/RateUIMenuManager.h"

#include "menus/OutwardLink.h"
#include "platform/engine/Engine.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"

namespace vg {

void RateUIMenuManager::OnEnable() {
  if (UI1) UI1->SetActive(true);
  if (UI2) UI2->SetActive(false);
}

void RateUIMenuManager::enjoyingGame() {
  if (UI1) UI1->SetActive(false);
  if (UI2) UI2->SetActive(true);
}

void RateUIMenuManager::closeRateUs() { gameObject().SetActive(false); }

void RateUIMenuManager::RateUSURL() {
  gameObject().SetActive(false);
  OpenOutwardLink(engine(), MConstants::RATE_US);
  MarkAnswered();
}

void RateUIMenuManager::NeverShoRateUS() {
  gameObject().SetActive(false);
  MarkAnswered();
}

void RateUIMenuManager::MarkAnswered() {
  if (PlayerDataController::Instance) PlayerDataController::Instance->playerData.isRateUSDone = true;
}

}  // namespace vg
