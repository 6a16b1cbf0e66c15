// The composition root: wires the game into an engine and a host. It builds what lives for
// the whole process (the analytics adapter and the ad services, under one persistent
// "Services" object) whatever scene the run starts in, registers the scenes and the state
// report, and names the scene to start in. The menu scene creates the two stores itself.
#pragma once

#include <string>
#include <vector>

#include "app/hosts/GameHost.h"
#include "app/hosts/HostOptions.h"
#include "content/MaterialContent.h"
#include "platform/engine/Engine.h"

namespace vg {

inline constexpr const char* kServicesObjectName = "Services";

struct GameSetupResult {
  bool ok = true;
  std::string error;       // why the game cannot start (bad content, bad settings)
  std::string startScene;
  std::vector<MaterialContent> materials;  // for a window's drawing
};

GameSetupResult InstallGame(Engine& engine, GameHost& host, const HostOptions& options);

}  // namespace vg
