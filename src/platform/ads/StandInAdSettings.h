// How the stand-in ad networks behave on a machine without real ones: which kinds of
// advertisement fill, how long loads and shows take in real time, how videos end, and the
// seeded fill rate. Set from "key=value" pairs (content and command line).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/VideoAdService.h"

namespace vg {

struct StandInAdSettings {
  bool bannerFills = true;        // key "banner"
  bool interstitialFills = true;  // key "interstitial": the SDK's interstitial
  bool sdkVideoFills = true;      // key "sdk_video": the SDK's rewarded video
  bool videoFills = true;         // key "video": the video service's default placement
  bool rewardedFills = true;      // key "rewarded": the video service's named placements
  double loadSeconds = 1.0;       // key "load_seconds": real time a load takes
  double showSeconds = 2.0;       // key "show_seconds": real time an overlay stays open
  ShowResult videoEnding = ShowResult::Finished;  // key "video_result"
  double fillRate = 1.0;          // key "fill_rate": chance that a filling load fills
  std::uint32_t seed = 1;         // key "seed": of the fill-rate draws
  bool supported = true;          // key "supported": the video service runs on this device
  bool leavesApplication = false; // key "leave_app": a shown ad is tapped through
  std::string failureMessage = "No fill";  // key "failure_message"
  std::string defaultPlacement = "video";  // key "default_placement"
  std::vector<std::string> placements = {"rewardedVideo"};  // key "placements": comma list
};

enum class AdSettingOutcome { Applied, UnknownKey, Invalid };

struct AdSettingResult {
  AdSettingOutcome outcome = AdSettingOutcome::Applied;
  std::string error;  // set unless Applied
};

// Applies one setting; bad values leave the settings unchanged and explain why.
AdSettingResult ApplyStandInAdSetting(StandInAdSettings& settings, std::string_view key, std::string_view value);

}  // namespace vg
