// The skid-mark manager's lifecycle: the ring at creation, the move to the origin (sections
// are world positions used as vertices as they are) and the rebuild after the updates.
#include "world/skidmarks/VelkSkidmarks.h"

#include <string>

#include "platform/engine/Engine.h"

namespace vg {

void VelkSkidmarks::Awake() {
  if (maxMarks < 1) {
    engine().log().Error(gameObject().Path() + ": VelkSkidmarks.maxMarks is " + std::to_string(maxMarks) +
                         ", must be at least 1; using 1");
    maxMarks = 1;
  }
  ring_ = SkidmarkRing(maxMarks, markWidth, groundOffset);
}

void VelkSkidmarks::Start() {
  if (gameObject().position() != Vector3::zero()) gameObject().SetPosition(Vector3::zero());
}

void VelkSkidmarks::LateUpdate() {
  if (!ring_.updated()) return;
  ring_.ClearUpdated();
  RebuildMesh();
}

void VelkSkidmarks::RebuildMesh() {
  const auto segments = static_cast<std::size_t>(ring_.CountSegments());
  const std::size_t keptQuads = indices_.size() / 6;
  // resize keeps capacity: once the arrays have held a full ring, no rebuild allocates.
  positions_.resize(4 * segments);
  normals_.resize(4 * segments);
  alpha_.resize(4 * segments);
  indices_.resize(6 * segments);
  ring_.WriteQuads(positions_, normals_, alpha_);
  SkidmarkRing::WriteQuadIndices(indices_, keptQuads);
}

}  // namespace vg
