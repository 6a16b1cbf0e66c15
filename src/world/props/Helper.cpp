// The checkpoint arrow's frame.
#include "world/props/Helper.h"

#include "level/CheckPointController.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Renderer.h"
#include "profile/MConstants.h"

namespace vg {

// Levels the arrow each frame, then aims it at the chain's current target while that is farther
// than DistanceToHide. Switching itself off does not return, so the rest of that frame still runs.
void Helper::Update() {
  GameObject& self = gameObject();
  if (MConstants::isGameOver || MConstants::CurrentGameMode == MConstants::GAME_MODES::FREE) self.SetActive(false);
  const CheckPointController* chain = CheckPointController::instance.get();
  if (!chain) return;
  Target = chain->targetCheckPoint;
  self.SetRotation(Quaternion::Euler(0, self.eulerAngles().y, 0));
  if (!Target) return;
  Renderer* mesh = self.GetComponentInChildren<Renderer>(true);
  const Vector3 toTarget = Target->position() - self.position();
  // At exactly 10 m with the default distance the arrow counts as near: hidden, left level.
  const bool near = toTarget.magnitude() <= DistanceToHide;
  if (mesh) mesh->setEnabled(!near);
  if (!near) self.SetRotation(Quaternion::LookRotation(toTarget));
}

}  // namespace vg
