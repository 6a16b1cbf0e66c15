// A slider over [minValue, maxValue] with change listeners.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Widget.h"

namespace vg {

class Slider : public Widget {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool interactable = true;

  float value() const { return value_; }
  // Clamps to the range; listeners hear only real changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

 private:
  float Clamp(float v) const;
  float value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace vg
