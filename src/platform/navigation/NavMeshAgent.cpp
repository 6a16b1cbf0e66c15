// Planning from the agent's own position, and the desired velocity read off the path.
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/navigation/NavigationModule.h"

namespace vg {
namespace {
// Corners this close to the start are the start itself.
constexpr float kCornerEpsilon = 0.01f;
// Corners found each step: the start and the next corner (the plan tells whether more follow).
constexpr std::size_t kSteerCorners = 2;

// The first corner past the start, or the corner count when there is none.
std::size_t FirstCornerAhead(const std::vector<Vector3>& corners) {
  std::size_t next = 1;
  while (next < corners.size() && (corners[next] - corners[0]).magnitude() <= kCornerEpsilon) ++next;
  return next;
}
}  // namespace

NavMeshAgent::NavMeshAgent() {
  corners_.reserve(NavMesh::kMaxCorners);
  corridor_.polygons.reserve(NavMesh::kMaxPathPolygons);
  corridor_.portals.reserve(NavMesh::kMaxPathPolygons);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  const NavMesh* mesh = module_ ? module_->mesh() : nullptr;
  // Set every step to the same point (a waypoint) it lands where it did: no new look-up.
  if (hasDestination_ && mesh && mesh->id() == targetMesh_ && target == target_) {
    plannedStep_ = -1;
    return true;
  }
  // A moving target (the player) is usually still on the polygon it was on.
  NavPoint onMesh;
  const std::uint32_t hint = hasDestination_ && mesh && mesh->id() == targetMesh_ ? destination_.polygon : 0;
  if (!mesh || !module_->SamplePosition(target, onMesh, hint)) return false;
  destination_ = onMesh;
  target_ = target;
  targetMesh_ = mesh->id();
  hasDestination_ = true;
  plannedStep_ = -1;
  return true;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  plannedStep_ = -1;
}

void NavMeshAgent::PlanIfStale() const {
  const std::int64_t step = module_ ? module_->step() : 0;
  if (plannedStep_ == step) return;
  plannedStep_ = step;
  desired_ = steering_ = Vector3::zero();
  if (!module_ || !hasDestination_) {
    corners_.clear();
    status_ = PathStatus::None;
    allCorners_ = true;
    return;
  }
  // The first corners are enough to steer by; the rest only when someone asks.
  plannedFrom_ = gameObject().position();
  status_ = Plan(kSteerCorners);
  allCorners_ = !corridor_.more;
  if (corners_.empty()) return;
  std::size_t next = FirstCornerAhead(corners_);
  if (next >= corners_.size() && !allCorners_) {  // standing on the next corner: the one after it
    AllCorners();
    next = FirstCornerAhead(corners_);
  }
  if (next >= corners_.size()) {
    steering_ = corners_.back();
    return;  // already there
  }
  steering_ = corners_[next];
  const Vector3 toCorner = steering_ - corners_[0];
  float scale = 1;
  if (next + 1 == corners_.size() && allCorners_ && radius > 0)
    scale = std::min(1.0f, toCorner.magnitude() / (2 * radius));  // arriving
  desired_ = toCorner.normalized() * (speed * scale);
}

void NavMeshAgent::AllCorners() const {
  if (allCorners_) return;
  // From where this step's plan was made, along the same polygons.
  status_ = Plan(NavMesh::kMaxCorners);
  allCorners_ = true;
}

PathStatus NavMeshAgent::Plan(std::size_t maxCorners) const {
  // The destination was placed on the mesh when it was set; on a mesh that has replaced
  // that one since, it is placed again.
  const NavMesh* mesh = module_->mesh();
  if (mesh && mesh->id() == targetMesh_)
    return module_->FindPath(plannedFrom_, destination_, corners_, corridor_, maxCorners);
  return module_->FindPath(plannedFrom_, destination_.position, corners_, corridor_, maxCorners);
}

Vector3 NavMeshAgent::desiredVelocity() const {
  PlanIfStale();
  return desired_;
}

Vector3 NavMeshAgent::steeringTarget() const {
  PlanIfStale();
  return steering_;
}

bool NavMeshAgent::hasPath() const {
  PlanIfStale();
  return corners_.size() >= 2;
}

PathStatus NavMeshAgent::pathStatus() const {
  PlanIfStale();
  return status_;
}

float NavMeshAgent::remainingDistance() const {
  PlanIfStale();
  AllCorners();
  float d = 0;
  for (std::size_t i = 1; i < corners_.size(); ++i) d += (corners_[i] - corners_[i - 1]).magnitude();
  return d;
}

const std::vector<Vector3>& NavMeshAgent::corners() const {
  PlanIfStale();
  AllCorners();
  return corners_;
}

bool NavMeshAgent::isOnNavMesh() const {
  Vector3 onMesh;
  return module_ && module_->SamplePosition(gameObject().position(), onMesh);
}

}  // namespace vg
