// Wires the game into an engine and a host: registers the scenes, the state report and the
// services, and names the scene to start in.
#pragma once

#include <string>

#include "app/HeadlessHost.h"
#include "app/HostOptions.h"

namespace vg {

struct GameSetupResult {
  bool ok = true;
  std::string error;       // why the game cannot start (bad content, bad settings)
  std::string startScene;
};

GameSetupResult InstallGame(Engine& engine, HeadlessHost& host, const HostOptions& options);

}  // namespace vg
