// Skid-mark state report.
#include "app/report/SkidmarkState.h"

#include "platform/engine/Engine.h"
#include "world/skidmarks/VelkSkidmarks.h"

namespace vg {

nlohmann::json SkidmarkState(const Engine& engine) {
  const VelkSkidmarks* marks = engine.FindObjectOfType<VelkSkidmarks>();
  if (!marks) return nullptr;
  // "quads" counts what the mesh draws, the first (zero-area) quad of each strip included.
  return {{"marks", marks->numMarks()},
          {"quads", marks->ring().CountSegments()},
          {"maxMarks", marks->ring().maxMarks()}};
}

}  // namespace vg
