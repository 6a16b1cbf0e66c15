// A menu scene holding the two stores and their authored defaults, over a temporary data
// directory, for the store tests. "Restart" is a new engine on the same directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/files/FileSystem.h"
#include "profile/DataContainerCar.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerEnvironmentDefaultData.h"
#include "profile/PromoData.h"
#include "profile/PromoDataController.h"
#include "profile/PromoDataScript.h"
#include "profile/SaveFile.h"
#include "support/TempDir.h"

namespace vg::test {

struct AuthoredCar {
  std::int32_t id, unlock, upgrade, level;
  float speed, acceleration, control, n2o;
  bool locked, full;
};
struct AuthoredEnvironment {
  std::int32_t id, unlock;
  bool locked;
};
struct AuthoredPromo {
  std::int32_t id;
  const char* link;
  bool clicked;
};

// The game's authored defaults.
struct Authored {
  std::int32_t gold = 500;
  std::int32_t cash = 2000;
  std::vector<AuthoredCar> cars = {
      {1, 0, 400, 0, 120, 18, 45, 35, false, false},    {2, 1500, 600, 0, 140, 24, 55, 45, true, false},
      {3, 3500, 900, 0, 160, 30, 65, 55, true, false}, {4, 6000, 1300, 0, 180, 36, 75, 65, true, false},
      {5, 10000, 1800, 0, 200, 42, 85, 75, true, false},
  };
  std::vector<AuthoredEnvironment> environments = {{1, 0, false}, {2, 2500, true}, {3, 6000, true}};
  std::vector<AuthoredPromo> promos = {
      {1, "https://play.google.com/store/apps/details?id=com.korvanta.megaramp", false},
      {2, "https://play.google.com/store/apps/details?id=com.korvanta.offroadtruck", false},
      {3, "https://play.google.com/store/apps/details?id=com.korvanta.citytaxi", false},
  };
};

inline void BuildMenuScene(Engine& engine, const Authored& authored) {
  GameObject& profileDefaults = engine.CreateObject("DefaultPlayerData");
  PlayerData& data = profileDefaults.AddComponent<PlayerData>();
  data.PlayerGold = authored.gold;
  data.PlayerCash = authored.cash;
  for (const AuthoredCar& a : authored.cars) {
    auto& car = engine.CreateObject("Car" + std::to_string(a.id), &profileDefaults).AddComponent<DataContainerCar>();
    car.ID = a.id;
    car.UnlockPrice = a.unlock;
    car.UpgradePrice = a.upgrade;
    car.UpgradeLevel = a.level;
    car.Speed = a.speed;
    car.Acceleration = a.acceleration;
    car.Control = a.control;
    car.N2O = a.n2o;
    car.isLocked = a.locked;
    car.isFullyUpgraded = a.full;
    data.CarsList.push_back(car);
  }
  for (const AuthoredEnvironment& a : authored.environments) {
    auto& environment = engine.CreateObject("Environment" + std::to_string(a.id), &profileDefaults)
                            .AddComponent<PlayerEnvironmentDefaultData>();
    environment.ID = a.id;
    environment.UnlockPrice = a.unlock;
    environment.isLocked = a.locked;
    data.envioronmentList.push_back(environment);
  }
  GameObject& promoDefaults = engine.CreateObject("DefaultPromoData");
  PromoData& promoData = promoDefaults.AddComponent<PromoData>();
  for (const AuthoredPromo& a : authored.promos) {
    auto& promo = engine.CreateObject("Promo" + std::to_string(a.id), &promoDefaults).AddComponent<PromoDataScript>();
    promo.Id = a.id;
    promo.gameLink = a.link;
    promo.isPromoClicked = a.clicked;
    promoData.PromoListList.push_back(promo);
  }
  engine.CreateObject("PlayerDataController").AddComponent<PlayerDataController>().defaultPlayerDataObject =
      profileDefaults;
  engine.CreateObject("PromoDataController").AddComponent<PromoDataController>().defaultPlayerDataObject =
      promoDefaults;
}

// Puts a file system in place for the stores while in scope.
class UseFileSystem {
 public:
  explicit UseFileSystem(FileSystem& fs) { SaveFile::SetFileSystem(&fs); }
  ~UseFileSystem() { SaveFile::SetFileSystem(nullptr); }
  UseFileSystem(const UseFileSystem&) = delete;
  UseFileSystem& operator=(const UseFileSystem&) = delete;
};

class StoreTest : public testing::Test {
 protected:
  // Starts the application anew: a new engine on the same data directory loads the menu scene.
  Engine& Start() {
    engine_.reset();
    engine_ = std::make_unique<Engine>(Settings());
    engine_->RegisterScene("UIScene", [this](Engine& e) { BuildMenuScene(e, authored_); });
    ReloadMenu();
    return *engine_;
  }
  // Loads the menu scene again in the running application, creating new stores.
  void ReloadMenu() {
    engine_->LoadScene("UIScene");
    engine_->RunFrame(0.02);
  }

  EngineSettings Settings() const {
    EngineSettings settings;
    settings.persistentDataPath = dir_.path();
    return settings;
  }
  PlayerDataSerializeable& profile() { return PlayerDataController::Instance->playerData; }
  PromoDataSrialized& promos() { return PromoDataController::Instance->playerData; }
  std::string ProfilePath() const { return dir_ / "GameState.Gd"; }
  std::string PromoPath() const { return dir_ / "Promodata.Gd"; }
  std::size_t Errors() const {
    std::size_t n = 0;
    for (const LogEntry& e : engine_->log().entries()) n += e.level == LogLevel::Error;
    return n;
  }

  TempDir dir_;
  Authored authored_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace vg::test
