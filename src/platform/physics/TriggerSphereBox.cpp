// The choice between the exact sphere-box test and the general one, per pair.
#include "platform/physics/TriggerSphereBox.h"

namespace vg {
namespace {

bool IsTrigger(const btCollisionObjectWrapper* w) {
  return (w->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

}  // namespace

// `solidPairs` is borrowed, never deleted here, so it must outlive this object.
TriggerSphereBox::TriggerSphereBox(btCollisionAlgorithmCreateFunc* solidPairs, bool boxFirst) : solid_(solidPairs) {
  // Tells Bullet's algorithm that the sphere comes second; without it a (box, sphere) pair would
  // have its shapes read the wrong way round.
  exact_.m_swapped = boxFirst;
}

btCollisionAlgorithm* TriggerSphereBox::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                const btCollisionObjectWrapper* a,
                                                                const btCollisionObjectWrapper* b) {
  // One trigger is enough for the exact test. Both branches pass a and b in the order received.
  if (!IsTrigger(a) && !IsTrigger(b)) return solid_->CreateCollisionAlgorithm(ci, a, b);
  return exact_.CreateCollisionAlgorithm(ci, a, b);
}

}  // namespace vg
