// The process-wide vehicle settings.
#include "platform/vehicle/VehicleSettings.h"

namespace vg {

// Holds the single settings object, built on the first call and shared by later callers, and turns
// a control scheme into its name, with "?" for values outside the enum.
VehicleSettings& VehicleSettings::Instance() {
  static VehicleSettings settings;
  return settings;
}

const char* ToString(VehicleSettings::MobileController controller) {
  switch (controller) {
    case VehicleSettings::MobileController::TouchScreen: return "TouchScreen";
    case VehicleSettings::MobileController::Gyro: return "Gyro";
    case VehicleSettings::MobileController::SteeringWheel: return "SteeringWheel";
    case VehicleSettings::MobileController::Joystick: return "Joystick";
  }
  return "?";
}

}  // namespace vg
