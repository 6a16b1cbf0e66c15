// Crate release and the crash that ends a cargo run.
#include "level/missions/CrateController.h"

#include <string>

#include "level/HudMenuManager.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "profile/MConstants.h"

namespace vg {

// Both contact callbacks funnel into Touched, which filters on the tag, so ground hits and water
// triggers share one losing path.
void CrateController::Start() {
  gameObject().SetParent(nullptr, true);
  gameObject().tag = "Goods";
}

void CrateController::OnCollisionEnter(const Collision& collision) { Touched(collision.tag); }

void CrateController::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Water")) Touched("Water");
}

void CrateController::Touched(const std::string& tag) {
  if (tag != "Land" && tag != "Water") return;
  HudMenuManager* hud = HudMenuManager::instance.get();
  // Tested before the count, so contacts after the finish leave crashes_ and isPlayerWin as they
  // were. Without a HUD the crash is still recorded.
  if (hud && hud->finishReached()) return;
  ++crashes_;
  MConstants::isPlayerWin = false;
  if (hud) hud->GameOver();
}

}  // namespace vg
