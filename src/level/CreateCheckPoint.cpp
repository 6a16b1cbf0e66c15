// Checkpoint placement aid.
#include "level/CreateCheckPoint.h"

#include "platform/engine/Engine.h"

namespace vg {

GameObject* CreateCheckPoint::createObject() {
  if (!transformPos || !clone.build) return nullptr;
  // The template's own rotation is kept: the copy is built unrotated.
  return &engine().Instantiate(clone, transformPos->position(), Quaternion::identity(), parent.get());
}

}  // namespace vg
