// A prop at the start that vanishes once the player's car has driven through its volume.
#pragma once

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace vg {

class StartHider : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    if (other.gameObject().CompareTag("PlayerCollider")) gameObject().SetActive(false);
  }
};

}  // namespace vg
