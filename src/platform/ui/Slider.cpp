// Slider value changes.
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace vg {

float Slider::Clamp(float v) const {
  // NaN fails every comparison, so std::clamp would return it and SetValue would notify each time.
  if (std::isnan(v)) return minValue;
  // std::clamp requires low <= high, so a reversed range is ordered first.
  return std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::SetValue(float v) {
  const float c = Clamp(v);
  if (c == value_) return;
  value_ = c;
  // A copy, so a listener may add another mid-loop.
  const auto listeners = listeners_;
  for (const auto& l : listeners) l(c);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

}  // namespace vg
