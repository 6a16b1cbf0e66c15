// A menu scene holding the two stores and their authored defaults (from the content, which
// a test may edit first), over a temporary data directory, for the store tests. "Restart"
// is a new engine on the same directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameContent.h"
#include "menus/scene/StoresBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/files/FileSystem.h"
#include "profile/PlayerDataController.h"
#include "profile/PromoDataController.h"
#include "profile/SaveFile.h"
#include "support/AuthoredContent.h"
#include "support/TempDir.h"

namespace vg::test {

// The menu scene's stores, built as the game builds them, from `content`.
inline void BuildMenuScene(Engine& engine, const GameContent& content) { BuildStores(engine, content); }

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
    engine_->RegisterScene("UIScene", [this](Engine& e) { BuildMenuScene(e, content_); });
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
  GameContent content_ = AuthoredContent();
  std::unique_ptr<Engine> engine_;
};

}  // namespace vg::test
