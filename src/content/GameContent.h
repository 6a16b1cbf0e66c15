// The game's authored data as plain values: profile defaults, promotions, links, rewards,
// garage settings, environments and their levels, car templates, and the ad settings passed through to the ad services.
// Loaded and checked by LoadContent; every other part reads it from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/EnvironmentDefinition.h"
#include "content/MaterialContent.h"
#include "platform/engine/Layers.h"
#include "platform/vehicle/VehicleTemplate.h"

namespace vg {

struct CarContent {
  std::int32_t ID = 0;
  std::int32_t UnlockPrice = 0;
  std::int32_t UpgradePrice = 0;
  std::int32_t UpgradeLevel = 0;
  float Speed = 0, Acceleration = 0, Control = 0, N2O = 0;
  bool isLocked = false;
  bool isFullyUpgraded = false;
};

struct EnvironmentContent {
  std::int32_t ID = 0;
  std::int32_t UnlockPrice = 0;
  bool isLocked = false;
};

// The defaults of a new profile ("profile").
struct ProfileContent {
  std::int32_t PlayerGold = 0;
  std::int32_t PlayerCash = 0;
  std::vector<CarContent> CarsList;                  // car n is entry n - 1
  std::vector<EnvironmentContent> envioronmentList;  // environment n is entry n - 1
};

// One entry of the default promotion list ("promotions").
struct PromotionContent {
  std::int32_t Id = 0;
  std::string gameLink;
  bool isPromoClicked = false;
};

// One game of the promotion buttons' list ("promoGames").
struct PromoGameContent {
  std::string Name;
  std::string Icon;                          // square sprite
  std::optional<std::string> RectangleIcon;  // rectangular sprite, may be absent
  std::string BundleId;                      // store package identifier
};

// Outward links and the privacy-policy text ("links").
struct LinksContent {
  std::string storePage;       // this game's store page (RATE_US)
  std::string developerPage;   // the studio's developer page on the store
  std::string facebookPage;
  std::string youtubeChannel;  // with the subscription prompt
  std::string appPageAddress;  // a package identifier is appended to it
  std::string privacyPolicyText;
};

// Reward popup values ("rewards").
struct RewardsContent {
  std::int32_t congratsReward = 50;  // CONGRATS popup, paid for a watched video
  std::int32_t levelUpReward = 50;   // LEVEL_UP popup
};

// The garage ("garage"): which controller the scene uses and the stat values that fill a bar.
struct GarageContent {
  std::string variant = "main";  // "main" or "offroad"
  float MAX_SPEED = 220.0f;
  float MAX_ACC = 50.0f;
  float MAX_CTRL = 100.0f;
  float MAX_N2O = 100.0f;
};

struct GameContent {
  ProfileContent profile;
  std::vector<PromotionContent> promotions;
  std::vector<PromoGameContent> promoGames;
  std::vector<std::string> promoPictures;  // entry n - 1: the picture of promotion n ("promoPictures", optional)
  LinksContent links;
  RewardsContent rewards;
  GarageContent garage;
  // One per environment file, in order; environment n is entry n - 1.
  std::vector<EnvironmentDefinition> environments;
  std::vector<VehicleTemplate> vehicles;         // the template of car n is entry n - 1
  // Layer names and the collision matrix ("layers", optional: the engine's defaults).
  Layers layers;
  // The window's material colours ("materials", optional: colours made from the names).
  std::vector<MaterialContent> materials;
  // The "ads" object as written; the ad services read and check their own settings.
  nlohmann::json ads = nlohmann::json::object();

  // Environment `number` (from 1); null when the content has no such environment.
  const EnvironmentDefinition* Environment(std::int32_t number) const {
    if (number < 1 || static_cast<std::size_t>(number) > environments.size()) return nullptr;
    return &environments[static_cast<std::size_t>(number) - 1];
  }
};

}  // namespace vg
