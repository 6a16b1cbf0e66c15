// The explosion's three steps.
#include "world/props/ExplosionController.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace vg {

// Throws the loose parts before hiding the rest: each is detached first, so deactivating a former
// parent in the last loop does not take it along.
void ExplosionController::Explode() {
  if (particle) {
    particle->SetParent(nullptr, true);
    particle->SetActive(true);
  }
  const Vector3 centre = gameObject().position();
  for (const Ref<GameObject>& part : partsToExplode) {
    if (!part) continue;
    Rigidbody* body = part->GetComponent<Rigidbody>();
    // Checked before the detaching, so a part without a body stays under its parent.
    if (!body) {
      engine().log().Warning("ExplosionController: " + part->Path() + " has no rigid body; it is not thrown");
      continue;
    }
    part->SetParent(nullptr, true);
    body->AddExplosionForce(kForce, centre, kRadius, kUpwards, ForceMode::Impulse);
  }
  for (const Ref<GameObject>& part : partsToDeactive)
    if (part) part->SetActive(false);
}

}  // namespace vg
