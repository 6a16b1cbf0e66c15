// A menu scene holding the two stores with their authored defaults and the analytics
// adapter on a recording service, plus whatever panel a test builds, over a temporary
// data directory. Starting again is a new engine on the same directory, as a restart is.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/RecordingAnalyticsService.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleSettings.h"
#include "profile/MConstants.h"
#include "profile/StoreScene.h"
#include "services/AnalyticsScript.h"

namespace vg::test {

class PanelWorld : public testing::Test {
 protected:
  // Starts the application and loads the menu scene: stores, analytics, then `build`.
  Engine& Start(std::function<void(Engine&)> build = {}) {
    engine_.reset();
    EngineSettings settings;
    settings.persistentDataPath = dir_.path();
    settings.seed = seed_;
    engine_ = std::make_unique<Engine>(settings);
    analytics_ = std::make_shared<RecordingAnalyticsService>();
    engine_->RegisterScene("UIScene", [this, build](Engine& e) {
      BuildMenuScene(e, content_);
      auto& adapter = e.CreateObject("Analytics").AddComponent<AnalyticsScript>();
      adapter.customEvents = analytics_;
      adapter.eventLog = analytics_;
      if (build) build(e);
    });
    engine_->LoadScene("UIScene");
    engine_->RunFrame(0.02);  // the load happens at the end of this frame
    engine_->RunFrame(0.02);  // and the scene's components start in this one
    return *engine_;
  }

  PlayerDataSerializeable& profile() { return PlayerDataController::Instance->playerData; }
  PromoDataSrialized& promos() { return PromoDataController::Instance->playerData; }
  std::string ProfilePath() const { return dir_ / "GameState.Gd"; }
  std::string PromoPath() const { return dir_ / "Promodata.Gd"; }
  // The profile as the file holds it: what a restart would load.
  PlayerDataSerializeable SavedProfile() {
    PlayerDataController::Instance->Load();
    return profile();
  }
  const std::deque<AnalyticsEvent>& events() const { return analytics_->events(); }
  std::size_t Warnings() const {
    std::size_t n = 0;
    for (const LogEntry& e : engine_->log().entries()) n += e.level == LogLevel::Warning;
    return n;
  }

  TempDir dir_;
  GameContent content_ = AuthoredContent();
  std::uint32_t seed_ = 1;
  std::unique_ptr<Engine> engine_;
  std::shared_ptr<RecordingAnalyticsService> analytics_;
};

}  // namespace vg::test
