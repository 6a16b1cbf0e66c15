// The advertising settings: the identifiers the game hands to the networks, and how the
// stand-in networks behave. Read from the content's "ads" object, then overridden by
// "key=value" pairs from the command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/StandInAdSettings.h"

namespace vg {

struct AdSettings {
  std::string gameId = "4718342";                                      // "game_id"
  bool testMode = false;                                                // "test_mode"
  std::string bannerUnitId = "ca-app-pub-0000000000000000/1000000001";  // "banner_id"
  std::string interstitialUnitId = "ca-app-pub-0000000000000000/1000000002";  // "interstitial_id"
  std::string videoUnitId = "ca-app-pub-0000000000000000/1000000003";   // "video_id"
  std::string testDevice = "0123456789ABCDEF";                          // "test_device": 16 hex digits
  StandInAdSettings network;                                            // every other key
};

struct AdSettingsResult {
  AdSettings settings;
  std::string error;  // empty when every setting was understood
};

// Applies one setting; an unknown key or a bad value is an error and changes nothing.
std::string ApplyAdSetting(AdSettings& settings, std::string_view key, std::string_view value);

// `section` is the content's "ads" object (null: none): keys as on the command line,
// values as strings, numbers or booleans. `overrides` are "key=value" texts applied after
// it. `seed` is the network's seed unless a setting names one.
AdSettingsResult ParseAdSettings(const nlohmann::json& section, const std::vector<std::string>& overrides,
                                 std::uint32_t seed);

}  // namespace vg
