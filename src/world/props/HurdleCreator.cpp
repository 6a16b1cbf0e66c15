// The one copy.
#include "world/props/HurdleCreator.h"

#include "platform/engine/Engine.h"

namespace vg {

// Fills `created` once; a reference already set, or a template without `build`, prevents the copy.
void HurdleCreator::Start() {
  if (created || !eneyVehicle.build) return;
  created = engine().Instantiate(eneyVehicle, gameObject().position(), gameObject().rotation());
}

}  // namespace vg
