// The store tests' menu scene (the shared harness's bare one): the two stores and their
// authored defaults, from the content, which a test may edit first. "Restart" is a new
// engine on the same directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameContent.h"
#include "platform/engine/Engine.h"
#include "platform/files/FileSystem.h"
#include "profile/PlayerDataController.h"
#include "profile/PromoDataController.h"
#include "profile/SaveFile.h"
#include "support/AuthoredContent.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace vg::test {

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
    engine_ = &game_.StartMenuScene(content_, {}, 1);
    return *engine_;
  }
  // Loads the menu scene again in the running application, creating new stores.
  void ReloadMenu() {
    engine_->LoadScene("UIScene");
    engine_->RunFrame(0.02);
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

  GameHarness game_{{}, false};
  const TempDir& dir_ = game_.dir();
  GameContent content_ = AuthoredContent();
  Engine* engine_ = nullptr;  // of the running application
};

}  // namespace vg::test
