// Coin pickup: indicator, effect, removal, and the effect's end a second later.
#include "level/CoinCollector.h"

#include "level/CoinAddedIndicator.h"
#include "level/HudMenuManager.h"
#include "level/LevelsManager.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"

namespace vg {

// Only a collider tagged PlayerCollider collects the coin; other contacts leave it in place. The
// HUD and the levels manager are each optional: a scene that lacks one still removes the coin,
// just without the indicator or the effect.
void CoinCollector::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("PlayerCollider")) return;
  if (HudMenuManager* hud = HudMenuManager::instance.get(); hud && hud->AddGold) {
    if (auto* indicator = hud->AddGold->GetComponent<CoinAddedIndicator>())
      indicator->Show();
    else
      hud->AddGold->SetActive(true);
  }
  if (LevelsManager* levels = LevelsManager::instance.get(); levels && levels->coinAnim) {
    GameObject& effect = *levels->coinAnim;
    // The effect object is shared, so it is moved to this coin, one unit above its position,
    // before it is switched on.
    effect.SetPositionAndRotation(gameObject().position() + Vector3{0, 1, 0}, gameObject().rotation());
    effect.SetActive(true);
  }
  gameObject().SetActive(false);
  Invoke("stopAnim", &CoinCollector::stopAnim, kEffectSeconds);
}

void CoinCollector::stopAnim() {
  if (LevelsManager* levels = LevelsManager::instance.get(); levels && levels->coinAnim)
    levels->coinAnim->SetActive(false);
}

}  // namespace vg
