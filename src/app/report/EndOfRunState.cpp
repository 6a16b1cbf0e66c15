// End-of-run section of the state report.
#include "app/report/EndOfRunState.h"

#include "level/CoinAddedIndicator.h"
#include "level/CoinCollector.h"
#include "level/GameOverMenuManager.h"
#include "level/LevelsManager.h"
#include "level/PauseMenuManager.h"
#include "platform/engine/Engine.h"

namespace vg {
namespace {

// Reads the run's closing state from live scene components into one JSON object for the report.
// EndOfRunState yields null when there is no LevelsManager, and omits "results" or "pause" when
// that menu does not exist. Shown counts an empty reference as hidden.
bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

nlohmann::json EndOfRunState(Engine& engine) {
  if (!LevelsManager::instance) return nullptr;
  nlohmann::json s;
  s["timeScale"] = engine.timeScale();
  if (const GameOverMenuManager* r = engine.FindObjectOfType<GameOverMenuManager>(true)) {
    // The search takes in inactive menus, so a closed results screen is still listed. Its rewards
    // are then null, which keeps them distinct from a real reward of 0.
    const bool active = r->gameObject().activeInHierarchy();
    s["results"] = {{"active", active},
                    {"winOrLose", r->winOrLose},
                    {"goldReward", active ? nlohmann::json(r->lastGoldReward) : nlohmann::json(nullptr)},
                    {"cashReward", active ? nlohmann::json(r->lastCashReward) : nlohmann::json(nullptr)},
                    {"xpReward", active ? nlohmann::json(r->lastXpReward) : nlohmann::json(nullptr)},
                    {"reason", r->reasonToFail ? r->reasonToFail->text : ""},
                    {"skipOffered", Shown(r->skipButton)},
                    {"ratePrompt", Shown(r->RateUsUI)},
                    {"advertisement", Shown(r->ViewAdvertisment)}};
  }
  if (const PauseMenuManager* p = engine.FindObjectOfType<PauseMenuManager>(true))
    s["pause"] = {{"active", p->gameObject().activeInHierarchy()}, {"count", p->count}};
  int collected = 0, left = 0;
  for (const CoinCollector* c : engine.FindObjectsOfType<CoinCollector>(true)) {
    // Only coins of the active area count: the free-drive props, or the level shown.
    if (!c->gameObject().parent() || !c->gameObject().parent()->activeInHierarchy()) continue;
    (c->gameObject().activeSelf() ? left : collected) += 1;
  }
  const CoinAddedIndicator* indicator = engine.FindObjectOfType<CoinAddedIndicator>(true);
  // creditsDue falls back to 0 without an indicator.
  s["coins"] = {{"collected", collected}, {"left", left}, {"creditsDue", indicator ? indicator->creditsDue() : 0}};
  return s;
}

}  // namespace vg
