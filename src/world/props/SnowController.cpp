// The emitter's placement each frame.
#include "world/props/SnowController.h"

#include "platform/engine/Quaternion.h"

namespace vg {

void SnowController::Update() {
  if (!RainFallParticleSystem || !Camera) return;
  GameObject& emitter = *RainFallParticleSystem;
  const GameObject& cam = Camera->gameObject();
  // The offset follows the heading the emitter kept from the last frame.
  emitter.SetPosition(cam.position() + emitter.rotation() * Vector3{0, RainHeight, RainForwardOffset});
  emitter.SetRotation(Quaternion::Euler(0, cam.eulerAngles().y, 0));
}

}  // namespace vg
