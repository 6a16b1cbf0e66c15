// The vehicle-physics package's global settings: the mobile control scheme the on-screen
// driving controls use, and the handling behaviour preset. One set per process, as in the
// package.
#pragma once

#include <cstdint>

#include "platform/engine/StaticState.h"

namespace vg {

class VehicleSettings {
 public:
  enum class MobileController : std::int32_t { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };
  enum class BehaviorType : std::int32_t { Simulator = 0, Racing = 1, SemiArcade = 2, Drift = 3, Fun = 4, Custom = 5 };

  static VehicleSettings& Instance();

  MobileController selectedMobileController = MobileController::TouchScreen;
  BehaviorType behaviorType = BehaviorType::SemiArcade;

  // Back to the package's defaults (tests).
  void Reset() { *this = VehicleSettings{}; }
  static void ResetStaticStateForTests() { Instance().Reset(); }
  static inline const bool registered_ = StaticState::Register(&ResetStaticStateForTests);
};

const char* ToString(VehicleSettings::MobileController controller);

}  // namespace vg
