// A sound source on an object. Playback is modelled, not mixed: hosts and tests read the
// state, and the engine's global volume scales everything.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace vg {

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  void Play() { isPlaying_ = true; ++playCount_; }
  void Stop() { isPlaying_ = false; }
  void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.0f) {
    oneShots_.push_back(oneShotClip);
    lastOneShotVolume_ = volumeScale;
  }
  bool isPlaying() const { return isPlaying_; }
  int playCount() const { return playCount_; }
  const std::vector<std::string>& oneShots() const { return oneShots_; }
  float lastOneShotVolume() const { return lastOneShotVolume_; }

  void Awake() override {
    if (playOnAwake) Play();
  }
  void OnDisable() override { isPlaying_ = false; }

 private:
  bool isPlaying_ = false;
  int playCount_ = 0;
  float lastOneShotVolume_ = 1.0f;
  std::vector<std::string> oneShots_;
};

}  // namespace vg
