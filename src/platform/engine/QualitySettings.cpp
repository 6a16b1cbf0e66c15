// The six quality levels. The game uses 1 (light, for weak devices) and 5 (full).
#include "platform/engine/QualitySettings.h"

#include <algorithm>

namespace vg {

QualitySettings::QualitySettings()
    : levels_{{"Very Low", 0.5f, 0, 0},     {"Low", 0.75f, 0, 0},      {"Medium", 1.0f, 0, 20},
              {"High", 1.0f, 2, 40},        {"Very High", 1.0f, 4, 70}, {"Ultra", 1.0f, 8, 150}} {}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
  current_ = std::clamp(index, 0, static_cast<int>(levels_.size()) - 1);
  lastApplied_ = applyExpensiveChanges;
}

}  // namespace vg
