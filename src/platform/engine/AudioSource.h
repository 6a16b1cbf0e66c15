// A sound source on an object. Playback is modelled, not mixed: hosts and tests read the
// state, and the engine's global volume scales everything.
#pragma once

#include <string>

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
  // A one-shot plays over the source without stopping it; only the count and the last one
  // are kept, so a long run of crashes holds no growing list.
  void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.0f) {
    lastOneShot_ = oneShotClip;
    lastOneShotVolume_ = volumeScale;
    ++oneShotCount_;
  }
  bool isPlaying() const { return isPlaying_; }
  int playCount() const { return playCount_; }
  int oneShotCount() const { return oneShotCount_; }
  const std::string& lastOneShot() const { return lastOneShot_; }
  float lastOneShotVolume() const { return lastOneShotVolume_; }

  void Awake() override {
    if (playOnAwake) Play();
  }
  void OnDisable() override { isPlaying_ = false; }

 private:
  bool isPlaying_ = false;
  int playCount_ = 0;
  float lastOneShotVolume_ = 1.0f;
  int oneShotCount_ = 0;
  std::string lastOneShot_;
};

}  // namespace vg
