// The checkpoint chain's shared state: the marker the player heads for, the respawn point,
// and the sound of an ordinary checkpoint.
#pragma once

#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class CheckPointController : public Component {
 public:
  static inline Ref<CheckPointController> instance;

  Ref<GameObject> targetCheckPoint;
  Ref<AudioSource> pickAudioSource;
  Ref<GameObject> resetPoint;

  void Awake() override { instance = this; }

  void PlayPickSound() {
    if (pickAudioSource) pickAudioSource->Play();
  }
  void setResetPoint(GameObject* go) { resetPoint = go; }
};

}  // namespace vg
