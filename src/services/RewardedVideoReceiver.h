// What the ad broker tells about a rewarded video, to whoever registered for it (the menu
// controller for coin videos, the level grid for level unlocks), so that the broker knows
// no screen.
#pragma once

namespace vg {

class RewardedVideoReceiver {
 public:
  // The video was watched to the end: grant the reward.
  virtual void OnRewardedVideoFinished() = 0;
  // The player asked for a video and none was ready.
  virtual void OnRewardedVideoUnavailable() {}

 protected:
  ~RewardedVideoReceiver() = default;
};

}  // namespace vg
