// The level scene's view and screens: the chase and orbit cameras and the minimap, then the
// canvas with the HUD, the mission panel, the countdown, the driving controls, the overlays
// and the end-of-run screens (inactive).
#pragma once

#include "level/HudMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/Vehicles.h"

namespace vg {

// What the level controllers are wired to.
struct LevelHud {
  HudMenuManager& hud;
  MobileControls& controls;
  GameObject& pause;  // the pause screen's object
  Minimap& minimap;
};

LevelHud BuildLevelHud(Engine& e);

}  // namespace vg
