// An animation state machine reduced to what the game drives and observes: named boolean
// parameters, fired triggers, and the state they select. A true boolean plays the state of
// its name; a trigger plays its state at once; a boolean that clears leaves its state for
// "idle". Tests and the state report read `state()`.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace vg {

class Animator : public Component {
 public:
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  // How often a trigger fired since the animator was made.
  std::int32_t TriggerCount(std::string_view name) const;
  const std::string& state() const { return state_; }

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, std::int32_t, std::less<>> triggers_;
  std::string state_ = "idle";
};

}  // namespace vg
