// The skid-mark manager's lifecycle: the ring at creation, the move to the origin (sections
// are world positions used as vertices as they are) and the rebuild after the updates.
#include "world/skidmarks/VelkSkidmarks.h"

#include <algorithm>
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
  // The full ring's quads at once: marks appear while the cars drive, and must not allocate.
  const auto quads = static_cast<std::size_t>(maxMarks);
  mesh_->Reserve(4 * quads, 6 * quads);
  // The mesh is the ring's quads: written out when something draws or reports it, not every
  // frame a wheel slides (a race's cars add marks nearly every frame, headless too).
  mesh_->BuildOnRead([self = Ref<VelkSkidmarks>(*this)](DynamicMesh&) {
    if (VelkSkidmarks* marks = self.get()) marks->RebuildMesh();
  });
}

void VelkSkidmarks::Start() {
  // A turned manager would turn the marks away from the wheels just as a moved one would
  // shift them, so it is set straight too.
  GameObject& o = gameObject();
  if (o.position() != Vector3::zero() || o.rotation() != Quaternion::identity())
    o.SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
}

void VelkSkidmarks::LateUpdate() {
  if (!ring_.updated()) return;
  ring_.ClearUpdated();
  if (DynamicMesh* mesh = mesh_.get()) mesh->Invalidate();
}

void VelkSkidmarks::RebuildMesh() {
  DynamicMesh* mesh = mesh_.get();
  if (!mesh) return;
  const auto segments = static_cast<std::size_t>(ring_.CountSegments());
  // Every vertex is written again, but the triangles depend only on a quad's place: those
  // of quads the mesh already held stay. No allocation once the mesh has held a full ring.
  const std::size_t heldQuads = std::min(mesh->vertexCount() / 4, mesh->indices().size() / 6);
  const DynamicMesh::Arrays arrays = mesh->Resize(4 * segments, 6 * segments);
  ring_.WriteQuads(arrays.positions, arrays.normals, arrays.alpha);
  if (segments > heldQuads) SkidmarkRing::WriteQuadIndices(arrays.indices, heldQuads);
}

}  // namespace vg
