// "vehicle-lab": a flat pad with a ramp and a curve for trying the cars. The player's car
// starts on the pad with the on-screen controls on; `spawn N [UPGRADES]` swaps in car N with
// its authored stats after that many garage upgrades. Reset puts the car back at the start;
// pause toggles the game time between normal and a thousandth.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace vg {

class Engine;
struct GameContent;

inline constexpr const char* kVehicleLabSceneName = "vehicle-lab";
void RegisterVehicleLabScene(Engine& engine, std::shared_ptr<const GameContent> content);

// The lab's own controller: which car is out, and its respawn.
class VehicleLab : public Component {
 public:
  std::shared_ptr<const GameContent> content;
  int carNumber = 1;
  int upgrades = 0;

  // Replaces the car; an error text for a car the content does not have, empty on success.
  std::string Spawn(int number, int upgradeSteps);
  void ResetCar();
  void TogglePause();
};

// The lab's script command "spawn N [UPGRADES]"; false when `cmd` is another command.
bool RunVehicleLabCommand(Engine& engine, std::string_view cmd, std::string_view arg, std::string& error);

}  // namespace vg
