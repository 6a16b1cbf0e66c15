// An on/off toggle with change listeners.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Widget.h"

namespace vg {

class Toggle : public Widget {
 public:
  bool interactable = true;
  bool isOn() const { return isOn_; }
  // Changes the state; listeners hear only real changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value) { isOn_ = value; }
  void AddListener(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }
  // A press by the player: flips the state when interactable and visible.
  bool Click();

 private:
  bool isOn_ = false;
  std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace vg
