// Quality levels by index, and what each one means on this machine's renderer.
#pragma once

#include <string>
#include <vector>

namespace vg {

struct QualityLevel {
  std::string name;
  float renderScale;     // fraction of the window's resolution that is rendered
  int antiAliasing;      // multisample count
  float shadowDistance;  // metres; 0 turns shadows off
};

class QualitySettings {
 public:
  QualitySettings();

  int GetQualityLevel() const { return current_; }
  // Out-of-range indexes are clamped, as the engine does.
  void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  const std::vector<QualityLevel>& levels() const { return levels_; }
  const QualityLevel& current() const { return levels_[static_cast<std::size_t>(current_)]; }
  // True when the last change was applied at once rather than at the next level load.
  bool lastChangeApplied() const { return lastApplied_; }

 private:
  std::vector<QualityLevel> levels_;
  int current_ = 1;
  bool lastApplied_ = true;
};

}  // namespace vg
