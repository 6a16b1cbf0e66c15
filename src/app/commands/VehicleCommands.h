// Host commands for driving: hold and release an input at a value, press an on-screen
// control. Shared by scripts and the interactive host.
#pragma once

#include <string>
#include <string_view>

namespace vg {

class Engine;

// True when `cmd` is one of "hold", "release", "press"; `error` is then empty on success.
// hold INPUT VALUE | release INPUT (throttle, steer, brake, boost, handbrake) | press
// reset|camera|pause. Holds act from the next frame on; the caller runs a frame after a press.
bool RunVehicleCommand(Engine& engine, std::string_view cmd, std::string_view arg, std::string& error);

// Keys typed at the interactive host, one per line, as toggles: w throttle, s brake, a and d
// steer left and right, n nitro, h handbrake, x releases everything; r reset, c camera,
// p pause. Answers the command a key stands for, empty for a line that is no drive key.
class DriveKeys {
 public:
  std::string Command(std::string_view typed);

 private:
  bool throttle_ = false, brake_ = false, boost_ = false, handbrake_ = false;
  int steer_ = 0;
};

// One line for the interactive screen: speed, gear, engine speed, view and scheme; empty
// without a player's car.
std::string VehicleLine(const Engine& engine);

}  // namespace vg
