// Checkpoint chain.
#include "level/CheckPoint.h"

#include "level/CheckPointController.h"
#include "level/HudMenuManager.h"
#include "level/LevelsManager.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicle/CarCamera.h"

namespace vg {
namespace {

// Stands the guide marker on `marker` as a child of `holder`.
void MoveBot(GameObject* holder, const Ref<GameObject>& marker) {
  LevelsManager* levels = LevelsManager::instance.get();
  if (!levels || !levels->Bot) return;
  levels->Bot->SetParent(holder);
  // Without a marker only the parent changes; no new position is set.
  if (marker) levels->Bot->SetPosition(marker->position());
}

}  // namespace

// Only the start point acts here: it gives the chain its first target and shows the guide marker
// there, before any checkpoint has been driven through.
void CheckPoint::Start() {
  if (!isStartPoint) return;
  if (CheckPointController::instance) CheckPointController::instance->targetCheckPoint = target;
  if (LevelsManager* levels = LevelsManager::instance.get()) {
    if (levels->Bot) levels->Bot->SetActive(true);
    MoveBot(&gameObject(), target);
    if (Renderer* r = gameObject().GetComponent<Renderer>()) r->material = levels->greenCheckPointMaterial;
  }
}

// Reacts only to the collider tagged as the player's. An ordinary checkpoint arms the next one and
// moves the target on, while the finish ends the run; both then set the respawn point.
void CheckPoint::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("PlayerCollider")) return;
  CheckPointController* chain = CheckPointController::instance.get();
  if (isFinishPoint) {
    if (nextPoint) nextPoint->SetActive(true);
    if (LevelsManager::instance && LevelsManager::instance->winSoundSource) LevelsManager::instance->winSoundSource->Play();
    if (HudMenuManager::instance) HudMenuManager::instance->GameComplete();
    if (CarCamera* camera = engine().FindObjectOfType<CarCamera>()) {
      if (camera->isFirstPerson()) camera->ChangeCamera();
      camera->setEnabled(false);
    }
    // Six seconds later this hides the object that was shown on arrival.
    Invoke("GameComplete", &CheckPoint::GameComplete, 6.0f);
  } else {
    if (nextPoint) {
      // The box is tried only when the next point has no sphere, so at most one collider is
      // switched on.
      if (SphereCollider* sphere = nextPoint->GetComponent<SphereCollider>()) sphere->setEnabled(true);
      else if (BoxCollider* box = nextPoint->GetComponent<BoxCollider>()) box->setEnabled(true);
      const CheckPoint* next = nextPoint->GetComponent<CheckPoint>();
      // If the next object has no CheckPoint, the chain's target becomes null, though the guide
      // marker is still parented to that object.
      const Ref<GameObject> nextTarget = next ? next->target : Ref<GameObject>{};
      if (chain) chain->targetCheckPoint = nextTarget;
      MoveBot(nextPoint.get(), nextTarget);
    }
    if (chain) chain->PlayPickSound();
  }
  // The respawn point is this checkpoint's own target, one behind the guide. With A targeting a
  // and B targeting b, driving through A sets the respawn to a and the guide to b.
  if (chain) chain->resetPoint = target;
  // A pick point stays active and can trigger again on re-entry. Delayed calls run on hidden
  // objects too, so a finish that hides itself here still gets its GameComplete call.
  if (!isPickPoint) gameObject().SetActive(false);
}

void CheckPoint::GameComplete() {
  if (nextPoint) nextPoint->SetActive(false);
}

}  // namespace vg
