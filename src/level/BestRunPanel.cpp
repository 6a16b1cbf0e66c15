// Stars, new best and best time at the end of a level run.
#include "level/BestRunPanel.h"

#include "level/GameOverMenuManager.h"
#include "level/GhostRecorder.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "level/Timer.h"
#include "profile/BestRunsStore.h"
#include "profile/MConstants.h"

namespace vg {
namespace {
void Show(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

// A count of 2 gives two filled stars and one hollow; zero or less gives three hollow, and 3 or
// more gives three filled.
std::string BestRunPanel::StarsText(int count) {
  std::string text;
  for (int i = 0; i < 3; ++i) text += i < count ? "\u2605" : "\u2606";
  return text;
}

// All three lines are hidden before the early return, so nothing from an earlier showing remains
// when the mode is not a level or the store, timer or level is absent.
void BestRunPanel::OnEnable() {
  Show(newBest, false);
  if (stars) stars->gameObject().SetActive(false);
  if (bestTime) bestTime->gameObject().SetActive(false);
  BestRunsStore* store = BestRunsStore::Instance.get();
  const Timer* timer = Timer::Instance.get();
  const Level* level = LevelsManager::instance ? LevelsManager::instance->CurrentLevel() : nullptr;
  const int number = MConstants::CurrentLevelNumber;
  if (MConstants::CurrentGameMode != MConstants::GAME_MODES::LEVEL || !store || !timer || !level) return;
  if (MConstants::isPlayerWin) {
    // An untimed win counts as 0 stars: the stars line stays hidden, but the time is still offered
    // as a record.
    const int won = level->isTimedMission ? timer->getStars() : 0;
    if (stars && won > 0) {
      stars->text = StarsText(won);
      stars->gameObject().SetActive(true);
    }
    // The label and the ghost both depend on Offer accepting the run, so a slower win leaves the
    // saved ghost alone.
    if (store->Offer(environment, number, timer->time, won)) {
      Show(newBest, true);
      if (recorder) store->SaveGhost(environment, number, recorder->track);
    }
  }
  // Outside the win check, so a lost run still shows a best time recorded earlier.
  if (const BestRun* best = store->records.Find(environment, number); best && bestTime) {
    bestTime->text = "Best " + GameOverMenuManager::FloatToTime(best->time, "0:00.00");
    bestTime->gameObject().SetActive(true);
  }
}

}  // namespace vg
