// Where the ad adapter and the ad broker join the application. The host checks the ad
// settings before the first scene; the menu scene's services builder then installs the ad
// objects once, under the persistent services object: the stand-in networks with their
// driver, then the adapter, then the broker, with identifiers and network behaviour from
// the settings. The host's state report gets an "ads" part from WriteAdsState.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/GameContent.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "services/AdSettings.h"

namespace vg {

// Reads the content's "ads" object and the "--ads KEY=VALUE" overrides; returns why they
// are unusable, or an empty text. Called once by the host before any scene loads; the
// settings are kept for InstallAdServices (defaults when never called).
std::string ConfigureAdServices(const GameContent& content, const std::vector<std::string>& overrides,
                                std::uint32_t seed);

// Adds the ad objects under `services` (which survives scene loads). Called once, when the
// application starts, after the profile store exists and before the menu controller starts.
void InstallAdServices(Engine& engine, GameObject& services);
// The same with explicit settings; returns the networks it created.
std::shared_ptr<StandInAdNetwork> InstallAdServices(Engine& engine, GameObject& services, const AdSettings& settings);

// The "ads" part of the host's state: the overlay (kind, network, placement, time left),
// banner, interstitial and video readiness, the networks' counters, and the broker's
// alternation counter and reward flag. Null networks when none were installed.
void WriteAdsState(nlohmann::json& state);

}  // namespace vg
