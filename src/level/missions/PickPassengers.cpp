// Pickup zone: fill, hold, boarding and release.
#include "level/missions/PickPassengers.h"

#include "level/HudMenuManager.h"
#include "level/missions/GoodsBehaviourController.h"
#include "level/missions/PassengersSitting.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "profile/MConstants.h"

namespace vg {
namespace {

// Turns time spent in a trigger zone into a single pickup. The trigger callbacks maintain isReady
// and fill_, and Update polls them until the fill passes this threshold. Pick then freezes the car
// and swaps cameras, Method follows a second later, and BackOnTrack undoes the freeze and
// publishes the result. The check flag keeps the pickup from running twice.
constexpr float kPicked = 0.99f;

bool IsPlayer(const Collider& other) { return other.gameObject().CompareTag("PlayerCollider"); }

void Show(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void PickPassengers::Start() {
  MConstants::isPassengerPicked = false;
  FindPlayerAndCamera();
  if (const HudMenuManager* hud = HudMenuManager::instance.get(); hud && hud->pickProgress)
    pickRadial = hud->pickProgress->GetComponentInChildren<Image>(true);
  check = false;
  checkForPassengerSit = false;
  SetInnerCamera(false);
  if (hidePassengar)
    for (const Ref<PassengersSitting>& p : passenger)
      if (p) p->gameObject().SetActive(false);
}

// Looks up only what is still empty, so references assigned beforehand are kept. Update calls it
// again, which lets a player or camera that appears after Start be found.
void PickPassengers::FindPlayerAndCamera() {
  if (!player) player = engine().FindWithTag("Player");
  if (!mainCam)
    if (GameObject* cam = engine().FindWithTag("MainCamera")) mainCam = cam->GetComponent<Camera>();
}

void PickPassengers::OnTriggerEnter(Collider& other) {
  if (!IsPlayer(other)) return;
  isReady = true;
  SetFill(0);
  ShowRadial(true);
  if (const HudMenuManager* hud = HudMenuManager::instance.get()) Show(hud->pickProgress, true);
}

void PickPassengers::OnTriggerStay(Collider& other) {
  if (!IsPlayer(other)) return;
  isReady = true;
  ShowRadial(true);
  // The rate is about 2.67 per second: at a 0.02 s step each call adds 0.053, so the 19th call
  // passes 0.99. The value is not clamped and can end slightly above 1.
  SetFill(fill_ + engine().time().deltaTime / 1.5f * 4);  // full after 0.375 s inside
}

void PickPassengers::OnTriggerExit(Collider& other) {
  if (!IsPlayer(other)) return;
  isReady = false;
  ShowRadial(false);
  SetFill(0);
}

void PickPassengers::Update() {
  if (!isReady) return;
  FindPlayerAndCamera();
  if (fill_ > kPicked && !check) Pick();
  // Pick has just set this flag, so boarding is scheduled in the same Update, while the isReady
  // test above has already passed. Clearing it keeps later frames from scheduling again.
  if (checkForPassengerSit) {
    Invoke("Method", &PickPassengers::Method, 1.0f);
    checkForPassengerSit = false;
  }
}

void PickPassengers::Pick() {
  if (Collider* zone = gameObject().GetComponent<Collider>()) zone->setEnabled(false);
  if (Renderer* mesh = gameObject().GetComponent<Renderer>()) mesh->setEnabled(false);
  ShowRadial(false);
  if (player) {
    if (CarController* car = player->GetComponent<CarController>()) car->canControl = false;
    if (Rigidbody* body = player->GetComponent<Rigidbody>()) {
      body->isKinematic = true;
      body->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                          RigidbodyConstraints::FreezeRotationX;
    }
  }
  if (const HudMenuManager* hud = HudMenuManager::instance.get()) Show(hud->blackImage, true);
  if (mainCam) mainCam->setEnabled(false);
  SetInnerCamera(true);
  check = true;
  checkForPassengerSit = true;
}

void PickPassengers::Method() {
  if (const HudMenuManager* hud = HudMenuManager::instance.get()) {
    // Off and on again, so the fade plays once more.
    Show(hud->blackImage, false);
    Show(hud->blackImage, true);
  }
  Invoke("BackOnTrack", &PickPassengers::BackOnTrack, 0.0f);
  // The waiting goods vanish here, before BackOnTrack shows the truck's own set.
  Show(GoodsToPick, false);
}

void PickPassengers::BackOnTrack() {
  if (player) {
    // Done before the main camera returns, so its first view already has the loaded truck.
    if (GoodsBehaviourController* goods = player->GetComponentInChildren<GoodsBehaviourController>(true)) goods->ShowGoods();
  }
  if (mainCam) mainCam->setEnabled(true);
  SetInnerCamera(false);
  if (player) {
    if (CarController* car = player->GetComponent<CarController>()) car->canControl = true;
    if (Rigidbody* body = player->GetComponent<Rigidbody>()) {
      body->isKinematic = false;
      // Clears every constraint, not just the three that Pick set.
      body->constraints = RigidbodyConstraints::None;
    }
  }
  // Set last, so whoever reads it finds goods, camera and control already restored.
  MConstants::isPassengerPicked = true;
}

// fill_ is kept even without an image, so a pickup completes with no radial on screen.
void PickPassengers::SetFill(float fill) {
  fill_ = fill;
  if (pickRadial) pickRadial->fillAmount = fill;
}

void PickPassengers::ShowRadial(bool on) {
  if (pickRadial) pickRadial->gameObject().SetActive(on);
}

void PickPassengers::SetInnerCamera(bool on) {
  if (!innerCam) return;
  if (Camera* cam = innerCam->GetComponent<Camera>()) cam->setEnabled(on);
}

}  // namespace vg
