// The process's bridge to Android's platform classes.
#include "platform/android/AndroidBridge.h"

#include <iostream>

#include "platform/android/DesktopAndroidBridge.h"

namespace vg {
namespace {

// One process-wide slot holds the bridge: Install replaces its content, and Current fills it when
// it is empty.
std::shared_ptr<AndroidBridge>& Slot() {
  static std::shared_ptr<AndroidBridge> bridge;
  return bridge;
}

}  // namespace

AndroidBridge& AndroidBridge::Current() {
  std::shared_ptr<AndroidBridge>& bridge = Slot();
  if (!bridge) bridge = std::make_shared<DesktopAndroidBridge>(std::cout);
  // The reference is borrowed from the slot, so it must not be kept across an Install, which may
  // destroy the bridge.
  return *bridge;
}

void AndroidBridge::Install(std::shared_ptr<AndroidBridge> bridge) { Slot() = std::move(bridge); }

}  // namespace vg
