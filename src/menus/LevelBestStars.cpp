// Best stars on a level button.
#include "menus/LevelBestStars.h"

#include <string>

#include "profile/BestRunsStore.h"
#include "profile/PlayerDataController.h"

namespace vg {
namespace {
// Draws a level's best result as a row of three stars for the chosen environment. Update compares
// the environment and the store's revision with those last drawn, and calls Refresh only when one
// differs.
int ChosenEnvironment() {
  return PlayerDataController::Instance ? PlayerDataController::Instance->playerData.CurrentEnvironment : 1;
}
}  // namespace

void LevelBestStars::OnEnable() { Refresh(); }

void LevelBestStars::Update() {
  const BestRunsStore* store = BestRunsStore::Instance.get();
  if (ChosenEnvironment() != shownEnvironment_ || (store && store->revision != shownRevision_)) Refresh();
}

void LevelBestStars::Refresh() {
  const BestRunsStore* store = BestRunsStore::Instance.get();
  shownEnvironment_ = ChosenEnvironment();
  // Recorded before the return for an unset text, so Update does not call Refresh again every
  // frame.
  shownRevision_ = store ? store->revision : 0;
  const BestRun* best = store ? store->records.Find(shownEnvironment_, levelID) : nullptr;
  if (!stars) return;
  const int count = best ? best->stars : 0;
  stars->gameObject().SetActive(count > 0);
  std::string text;
  // A count of 2 gives two filled stars and one hollow.
  for (int i = 0; i < 3; ++i) text += i < count ? "\u2605" : "\u2606";
  stars->text = text;
}

}  // namespace vg
