// A particle effect on an object. Emission is modelled, not simulated: the effect plays while
// its object is active (when `playOnAwake`) or after Play, and hosts and tests read whether
// it is playing; the window draws a playing effect as a glow of its material.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace vg {

class ParticleSystem : public Component {
 public:
  std::string material;
  float emissionRate = 20.0f;  // particles per second, for the look only
  bool playOnAwake = true;

  void Play() {
    if (!isPlaying_) ++playCount_;
    isPlaying_ = true;
  }
  void Stop() { isPlaying_ = false; }
  bool isPlaying() const { return isPlaying_ && isActiveAndEnabled(); }
  int playCount() const { return playCount_; }

  void OnEnable() override {
    if (playOnAwake) Play();
  }
  void OnDisable() override { isPlaying_ = false; }

 private:
  bool isPlaying_ = false;
  int playCount_ = 0;
};

}  // namespace vg
