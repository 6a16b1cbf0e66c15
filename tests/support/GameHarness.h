// The whole game in-process for scenario tests: an engine over a temporary data directory,
// the headless host, the game installed as the binary installs it, and the static state
// set back to its process-start values. Restart() is a new application on the same files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "app/GameSetup.h"
#include "app/HeadlessHost.h"
#include "app/HostOptions.h"
#include "menus/MainMenuManager.h"
#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/RecordingAnalyticsService.h"
#include "platform/vehicle/VehicleSettings.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"
#include "services/AdsManager.h"
#include "services/AnalyticsScript.h"
#include "support/TempDir.h"

namespace vg {

// Failure messages show events as the services received them.
inline void PrintTo(const AnalyticsEvent& e, std::ostream* os) {
  *os << e.service << " \"" << e.name << "\"";
  for (const auto& [k, v] : e.parameters) *os << " " << k << "=" << v;
}

}  // namespace vg

namespace vg::test {

class GameHarness {
 public:
  // Static state starts at its process-start values (the test runner resets it before each test).
  explicit GameHarness(HostOptions options = {}) : options_(std::move(options)) { Start(); }

  // A new application on the same data directory (static state carries on, as in one process).
  void Start() {
    host_.reset();
    engine_.reset();
    EngineSettings settings;
    settings.persistentDataPath = dir_.path();
    engine_ = std::make_unique<Engine>(settings);
    host_ = std::make_unique<HeadlessHost>(*engine_, 1.0 / 60.0);
    const GameSetupResult setup = InstallGame(*engine_, *host_, options_);
    ASSERT_TRUE(setup.ok) << setup.error;
    engine_->LoadScene(setup.startScene);
    host_->Frames(1);
    Record();
  }

  // Loads the menu scene again, as a level's exit does.
  void ReloadMenu() {
    engine_->LoadScene("UIScene");
    host_->Frames(1);
  }

  // Puts a recorder behind the analytics adapter (events before this call are not seen).
  RecordingAnalyticsService& Record() {
    recorder_ = std::make_shared<RecordingAnalyticsService>();
    if (AnalyticsScript::instance) {
      AnalyticsScript::instance->customEvents = recorder_;
      AnalyticsScript::instance->eventLog = recorder_;
    }
    return *recorder_;
  }

  void Tap(const std::string& name) {
    const std::string error = host_->Tap(name);
    ASSERT_TRUE(error.empty()) << error;
  }

  Engine& engine() { return *engine_; }
  HeadlessHost& host() { return *host_; }
  MainMenuManager& menu() { return *MainMenuManager::Instance; }
  PlayerDataSerializeable& profile() { return PlayerDataController::Instance->playerData; }
  RecordingAnalyticsService& analytics() { return *recorder_; }
  const TempDir& dir() const { return dir_; }
  nlohmann::json State() const { return host_->State(); }

 private:
  HostOptions options_;
  TempDir dir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<HeadlessHost> host_;
  std::shared_ptr<RecordingAnalyticsService> recorder_;
};

}  // namespace vg::test
