// Delayed self-deactivation. Every activation schedules its own call; an earlier call
// still pending hides the object at its own time, as delayed calls are never cancelled.
#include "menus/SelfDecativator.h"

#include "platform/engine/GameObject.h"

namespace vg {

void SelfDecativator::OnEnable() { Invoke("Deactive", &SelfDecativator::Deactive, deactiveTime); }

void SelfDecativator::Deactive() { gameObject().SetActive(false); }

}  // namespace vg
