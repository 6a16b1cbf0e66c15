// Queries against the scene's mesh; agents learn their module when they are attached.
#include "platform/navigation/NavigationModule.h"

#include "platform/navigation/NavMeshAgent.h"

#include <cstring>

namespace vg {

// Answers path and position queries by passing them to the mesh in mesh_; without a mesh they
// report no path or no point. The hinted SamplePosition keeps its last answer in placed_, keyed by
// mesh id and the point's bits. Attaching a component hands a NavMeshAgent its pointer to this
// module, without which the agent plans nothing.
PathStatus NavigationModule::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
  if (!mesh_) {
    // Cleared so that a caller reusing its vector does not go on with the corners of an earlier
    // path.
    corners.clear();
    return PathStatus::None;
  }
  return mesh_->FindPath(from, to, corners);
}

PathStatus NavigationModule::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners,
                                      NavCorridor& corridor, std::size_t maxCorners) const {
  if (!mesh_) {
    corners.clear();
    return PathStatus::None;
  }
  return mesh_->FindPath(from, to, corners, corridor, maxCorners);
}

PathStatus NavigationModule::FindPath(Vector3 from, const NavPoint& to, std::vector<Vector3>& corners,
                                      NavCorridor& corridor, std::size_t maxCorners) const {
  if (!mesh_) {
    corners.clear();
    return PathStatus::None;
  }
  return mesh_->FindPath(from, to, corners, corridor, maxCorners);
}

bool NavigationModule::SamplePosition(Vector3 p, Vector3& onMesh) const {
  return mesh_ && mesh_->SamplePosition(p, onMesh);
}

bool NavigationModule::SamplePosition(Vector3 p, NavPoint& onMesh, std::uint32_t hint) const {
  if (!mesh_) return false;
  // The same bits on the same mesh land on the same point, whichever hint found them first.
  if (placed_.mesh != mesh_->id() || std::memcmp(&placed_.point, &p, sizeof p) != 0) {
    placed_.mesh = mesh_->id();
    placed_.point = p;
    placed_.found = mesh_->SamplePosition(p, placed_.onMesh, hint);
  }
  // A miss is kept like a hit, and leaves the caller's onMesh untouched.
  if (placed_.found) onMesh = placed_.onMesh;
  return placed_.found;
}

void NavigationModule::OnComponentAttached(Component& c) {
  if (auto* agent = dynamic_cast<NavMeshAgent*>(&c)) agent->module_ = this;
}

}  // namespace vg
