// The whole game in-process (the shared harness), as the vertigrade binary runs it: content
// (the built-in one, or an edited copy), the menu scene, and helpers to reach the garage,
// tap, read texts and read the saved file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"
#include "menus/MainMenuManager.h"
#include "menus/OutOfCashMenu.h"
#include "menus/VehicleMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"
#include "profile/ProfileCodec.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace vg::test {

class GarageWorld : public testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // The built-in content, to edit before Start.
  static nlohmann::json DefaultContent() { return nlohmann::json::parse(DefaultContentJson()); }

  // Starts the application on a new profile; `content` replaces the built-in content.
  void Start(const nlohmann::json& content = nullptr, std::vector<std::string> ads = {}) {
    std::filesystem::remove(dir_ / "GameState.Gd");
    Restart(content, std::move(ads));
  }
  // Starts the application again on the save file as it is.
  void Restart(const nlohmann::json& content = nullptr, std::vector<std::string> ads = {}) {
    game_.UseContent(content);
    game_.options().ads = std::move(ads);
    game_.Start();
    engine_ = &game_.engine();
    host_ = &game_.host();
    ASSERT_TRUE(MainMenuManager::Instance);
  }

  // Shows the garage screen, as mode selection or the level grid do.
  void OpenGarage() {
    MainMenuManager::Instance->showMenu(MenuNames::VEHICLE_MENU);
    host_->Frames(1);
  }

  void Tap(const std::string& name) {
    const std::string error = host_->Tap(name);
    ASSERT_TRUE(error.empty()) << error;
  }
  bool CanTap(const std::string& name) const {
    for (const std::string& path : host_->TappablePaths())
      if (path == name || path.substr(path.rfind('/') + 1) == name) return true;
    return false;
  }
  void Wait(double seconds) { host_->Wait(seconds); }

  nlohmann::json State() const { return host_->State(); }
  nlohmann::json Garage() const { return State()["garage"]; }
  // The text at `path` while it is visible, else null.
  nlohmann::json VisibleText(const std::string& path) const {
    const nlohmann::json texts = State()["texts"];
    return texts.contains(path) ? texts[path] : nlohmann::json();
  }
  // The text at `path`, shown or not.
  std::string TextAt(const std::string& path) const {
    GameObject* o = engine_->FindIncludingInactive(path);
    const Text* t = o ? o->GetComponent<Text>() : nullptr;
    EXPECT_TRUE(t) << "no text at " << path;
    return t ? t->text : std::string();
  }
  std::string OpenPopup() const {
    const nlohmann::json menu = State()["menu"];
    return menu["popupActive"].get<bool>() ? menu["popup"].get<std::string>() : "";
  }
  bool CarShown(int number) const { return Garage()["cars"][number - 1]["shown"].get<bool>(); }

  PlayerDataSerializeable& profile() { return PlayerDataController::Instance->playerData; }
  PlayerCar& car(int number) { return profile().CarsList[static_cast<std::size_t>(number - 1)]; }
  // The profile as the save file holds it, without touching the one in memory.
  PlayerDataSerializeable Saved() const {
    const std::vector<std::uint8_t> bytes = ReadBytes(dir_ / "GameState.Gd");
    ProfileCodec::Decoded decoded = ProfileCodec::decode(bytes);
    EXPECT_TRUE(decoded.profile) << decoded.error;
    return decoded.profile.value_or(PlayerDataSerializeable{});
  }
  // Writes `p` as the save file, as if an earlier run (or an editor) had left it.
  void WriteSave(const PlayerDataSerializeable& p) const { WriteBytes(dir_ / "GameState.Gd", ProfileCodec::encode(p)); }

  std::size_t LogCount(LogLevel level, const std::string& part) const {
    std::size_t n = 0;
    for (const LogEntry& e : engine_->log().entries())
      n += e.level == level && e.message.find(part) != std::string::npos;
    return n;
  }
  // Custom events with this name, as the analytics service received them.
  std::vector<nlohmann::json> Events(const std::string& name) const {
    std::vector<nlohmann::json> out;
    const nlohmann::json state = State();
    for (const nlohmann::json& e : state["analytics"]["last"])
      if (e["name"] == name) out.push_back(e);
    return out;
  }

  GameHarness game_{{}, false};
  const TempDir& dir_ = game_.dir();
  Engine* engine_ = nullptr;        // of the running application
  HeadlessHost* host_ = nullptr;
};

}  // namespace vg::test
