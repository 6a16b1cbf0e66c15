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
  mesh_ = gameObject().GetComponent<DynamicMesh>();
  if (!mesh_) {
    DynamicMesh& mesh = gameObject().AddComponent<DynamicMesh>();
    mesh.material = kMaterial;
    mesh_ = mesh;
  }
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
  DynamicMesh* mesh = mesh_.get();
  if (!mesh) return;
  const auto segments = static_cast<std::size_t>(ring_.CountSegments());
  // Same size: the arrays are edited in place, and the triangles, which depend only on a
  // quad's place, are already right. A new size resets them (without allocating once the
  // mesh has held a full ring).
  const bool sameSize = mesh->vertexCount() == 4 * segments && mesh->indices().size() == 6 * segments;
  const DynamicMesh::Arrays arrays = sameSize ? mesh->Edit() : mesh->Rewrite(4 * segments, 6 * segments);
  ring_.WriteQuads(arrays.positions, arrays.normals, arrays.alpha);
  if (!sameSize) SkidmarkRing::WriteQuadIndices(arrays.indices);
}

}  // namespace vg
