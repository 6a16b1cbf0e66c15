// The one in-process harness for scene tests: an engine over a temporary data directory,
// the headless host, and either the whole game installed as the binary installs it
// (Start), or a bare menu scene holding the two stores built from the content and the
// analytics adapter, plus whatever a test builds (StartMenuScene). Start again is a new
// application on the same files. Static state starts at its process-start values: the
// test runner resets it before each test, and it carries on across restarts, as in one process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/hosts/GameSetup.h"
#include "app/hosts/HeadlessHost.h"
#include "app/hosts/HostOptions.h"
#include "content/GameContent.h"
#include "menus/MainMenuManager.h"
#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/RecordingAnalyticsService.h"
#include "platform/vehicle/VehicleSettings.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"
#include "profile/PromoDataController.h"
#include "scenes/ui/StoresBuilder.h"
#include "services/AdsManager.h"
#include "services/AnalyticsScript.h"
#include "support/AuthoredContent.h"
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
  static constexpr double kFrame = 1.0 / 60.0;

  // Starts the whole game unless `start` is false (to set content or ads first).
  explicit GameHarness(HostOptions options = {}, bool start = true) : options_(std::move(options)) {
    if (start) Start();
  }

  // The content the next Start uses: a copy of the built-in one, edited; null restores the built-in.
  void UseContent(const nlohmann::json& content) {
    if (content.is_null()) {
      options_.contentFile.clear();
      return;
    }
    options_.contentFile = dir_ / "content.json";
    std::ofstream(options_.contentFile) << content.dump();
  }
  HostOptions& options() { return options_; }

  // A new application running the whole game on the same data directory.
  void Start() {
    NewEngine();
    const GameSetupResult setup = InstallGame(*engine_, *host_, options_);
    ASSERT_TRUE(setup.ok) << setup.error;
    engine_->LoadScene(setup.startScene);
    host_->Frames(1);
    Record();
  }

  // A new application whose "UIScene" holds only the stores (from `content`), the analytics
  // adapter on the harness's recorder, and what `build` adds. Runs `frames` frames of
  // `frameSeconds`: the load happens at the end of the first, the scene starts in the second.
  Engine& StartMenuScene(const GameContent& content, std::function<void(Engine&)> build = {}, int frames = 2,
                         double frameSeconds = 0.02) {
    NewEngine();
    recorder_ = std::make_shared<RecordingAnalyticsService>();
    engine_->RegisterScene("UIScene", [this, &content, build = std::move(build)](Engine& e) {
      BuildStores(e, content);
      auto& adapter = e.CreateObject("Analytics").AddComponent<AnalyticsScript>();
      adapter.customEvents = recorder_;
      adapter.eventLog = recorder_;
      if (build) build(e);
    });
    engine_->LoadScene("UIScene");
    for (int i = 0; i < frames; ++i) engine_->RunFrame(frameSeconds);
    return *engine_;
  }

  // A new engine (and host) on the data directory, with nothing in it.
  Engine& NewEngine() {
    host_.reset();
    engine_.reset();
    EngineSettings settings;
    settings.persistentDataPath = dir_.path();
    settings.seed = seed;
    engine_ = std::make_unique<Engine>(settings);
    host_ = std::make_unique<HeadlessHost>(*engine_, kFrame);
    return *engine_;
  }

  // Loads the menu scene again, as a level's exit does.
  void ReloadMenu() {
    engine_->LoadScene("UIScene");
    host_->Frames(1);
  }

  // Puts a recorder in front of the analytics adapter's services (events before this call
  // are not seen; the services behind it, the file and the state report, still get them all).
  RecordingAnalyticsService& Record() {
    recorder_ = AnalyticsScript::instance ? std::make_shared<RecordingAnalyticsService>(
                                                AnalyticsScript::instance->customEvents, AnalyticsScript::instance->eventLog)
                                          : std::make_shared<RecordingAnalyticsService>();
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
  const Engine& engine() const { return *engine_; }
  HeadlessHost& host() { return *host_; }
  const HeadlessHost& host() const { return *host_; }
  MainMenuManager& menu() { return *MainMenuManager::Instance; }
  PlayerDataSerializeable& profile() { return PlayerDataController::Instance->playerData; }
  PromoDataSrialized& promos() { return PromoDataController::Instance->playerData; }
  RecordingAnalyticsService& analytics() { return *recorder_; }
  const TempDir& dir() const { return dir_; }
  std::string ProfilePath() const { return dir_ / "GameState.Gd"; }
  std::string PromoPath() const { return dir_ / "Promodata.Gd"; }
  nlohmann::json State() const { return host_->State(); }
  std::size_t LogCount(LogLevel level) const {
    std::size_t n = 0;
    for (const LogEntry& e : engine_->log().entries()) n += e.level == level;
    return n;
  }

  std::uint32_t seed = 1;  // of the next engine

 private:
  HostOptions options_;
  TempDir dir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<HeadlessHost> host_;
  std::shared_ptr<RecordingAnalyticsService> recorder_;
};

}  // namespace vg::test
