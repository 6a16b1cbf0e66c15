// The engine's bridge to Android's platform classes: create an object of a named class,
// read a class's static fields, call methods on objects. The running activity is the
// static field "currentActivity" of the engine's player class.
//
// The bridge is process-wide, like the Java VM behind it: a host installs one at start-up
// and tests install their own; without one, a desktop stand-in writing to standard output
// is made on first use.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/android/AndroidValue.h"

namespace vg {

class AndroidBridge {
 public:
  // The engine's Android player class, which exposes the current activity.
  static constexpr std::string_view kPlayerClass = "org.vertigrade.engine.GamePlayer";
  static constexpr std::string_view kCurrentActivity = "currentActivity";

  virtual ~AndroidBridge() = default;

  // A new object of the class, or a null handle when the class or constructor is unknown.
  virtual AndroidObject NewObject(std::string_view className, const std::vector<AndroidValue>& args) = 0;
  // A static field's value; nothing when the class or field is unknown.
  virtual AndroidValue GetStatic(std::string_view className, std::string_view field) = 0;
  // Calls a method; its result, or nothing for void methods, null targets and unknown methods.
  virtual AndroidValue Call(AndroidObject target, std::string_view method, const std::vector<AndroidValue>& args) = 0;

  static AndroidBridge& Current();
  // Replaces the process's bridge; null goes back to the desktop stand-in on next use.
  static void Install(std::shared_ptr<AndroidBridge> bridge);
};

}  // namespace vg
