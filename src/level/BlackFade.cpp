// One fade per showing; the routine stops with the object when it is hidden earlier.
#include "level/BlackFade.h"

#include "platform/engine/Engine.h"

namespace vg {

void BlackFade::OnEnable() { StartCoroutine(Fade()); }

Routine BlackFade::Fade() {
  const double end = engine().time().realtimeSinceStartup + kSeconds;
  while (engine().time().realtimeSinceStartup < end) co_await NextFrame{};
  gameObject().SetActive(false);
}

}  // namespace vg
