// A walking figure's step towards its current waypoint.
#include "level/missions/PassengersSitting.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Quaternion.h"

namespace vg {
namespace {

constexpr float kTurnRate = 5.0f;    // share of the remaining turn per second
constexpr float kFallRate = 20.0f;   // downward pull added to the unit step, per second
constexpr float kWalkSpeed = 1.5f;   // m/s
constexpr float kNextWaypoint = 0.5f;  // squared metres
constexpr float kStop = 0.1f;          // squared metres

}  // namespace

void PassengersSitting::Start() {
  anim = gameObject().GetComponent<Animator>();
  cc = gameObject().GetComponent<CharacterController>();
  isComplete = false;
  counter = 0;
}

void PassengersSitting::Update() {
  if (!canISit) return;
  if (anim) anim->SetBool("walk", true);
  if (counter < 0 || static_cast<std::size_t>(counter) >= tt.size() || !tt[static_cast<std::size_t>(counter)]) return;
  const float dt = engine().time().deltaTime;
  GameObject& self = gameObject();

  offset = tt[static_cast<std::size_t>(counter)]->position() - self.position();
  self.SetRotation(Quaternion::Lerp(self.rotation(), Quaternion::LookRotation(offset), dt * kTurnRate));
  distance = offset.sqrMagnitude();
  offset = offset.normalized();
  offset.y -= dt * kFallRate;
  const Vector3 step = offset * dt * kWalkSpeed;
  if (cc)
    cc->Move(step);
  else
    self.SetPosition(self.position() + step);

  if (distance < kNextWaypoint && !isComplete) {
    if (static_cast<std::size_t>(counter) + 1 == tt.size())
      isComplete = true;
    else
      ++counter;
  } else if (distance < kStop && isComplete) {
    if (anim) {
      anim->SetTrigger("stop");
      anim->SetBool("walk", false);
    }
    canISit = false;
  }
}

}  // namespace vg
