// A menu scene (the shared harness's bare one) holding the two stores with their authored
// defaults and the analytics adapter on a recording service, plus whatever panel a test
// builds. Starting again is a new engine on the same directory, as a restart is.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "platform/analytics/RecordingAnalyticsService.h"
#include "platform/engine/Engine.h"
#include "profile/PlayerDataController.h"
#include "profile/PromoDataController.h"
#include "support/AuthoredContent.h"
#include "support/GameHarness.h"

namespace vg::test {

class PanelWorld : public testing::Test {
 protected:
  // Starts the application and loads the menu scene: stores, analytics, then `build`.
  Engine& Start(std::function<void(Engine&)> build = {}) {
    game_.seed = seed_;
    engine_ = &game_.StartMenuScene(content_, std::move(build));
    analytics_ = &game_.analytics();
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

  GameHarness game_{{}, false};
  const TempDir& dir_ = game_.dir();
  GameContent content_ = AuthoredContent();
  std::uint32_t seed_ = 1;
  Engine* engine_ = nullptr;                        // of the running application
  RecordingAnalyticsService* analytics_ = nullptr;  // behind its analytics adapter
};

}  // namespace vg::test
