// A navigation agent: plans a path on the scene's navigation mesh from wherever its object
// stands to a destination, and tells which way to go (desiredVelocity). It does not move
// its object; whatever carries it (an AI car's body) does. The plan is made from the
// object's current position once per fixed step, on the first read of that step, so it
// follows an object that physics moves, is deterministic and needs no request queue. The
// polygons to cross are searched again only when the object leaves them or the goal lies
// on another polygon; the corners are found from where the object stands every step.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"
#include "platform/navigation/NavMesh.h"

namespace vg {

class NavigationModule;

class NavMeshAgent : public Component {
 public:
  // The agent's shape and pace. The mesh is built for one radius and height; these are
  // kept as the agent's data (the desired speed uses `speed`, arrival slows within 2 radii).
  float radius = 0.5f;
  float speed = 3.5f;
  float height = 2.0f;
  int avoidancePriority = 50;  // 0 most important .. 99 least

  NavMeshAgent();

  // Plans towards `target` moved onto the mesh. False (keeping the previous destination)
  // when there is no mesh or the target lies off it.
  bool SetDestination(Vector3 target);
  void ResetPath();

  // World-space velocity towards the next corner of the path, |v| = speed (less on the last
  // two radii); zero without a destination or while the agent is off the mesh.
  Vector3 desiredVelocity() const;
  Vector3 steeringTarget() const;  // the corner the agent heads for
  bool hasPath() const;
  PathStatus pathStatus() const;
  float remainingDistance() const;  // along the path's corners
  const std::vector<Vector3>& corners() const;
  bool isOnNavMesh() const;
  bool hasDestination() const { return hasDestination_; }
  Vector3 destination() const { return destination_.position; }

 private:
  friend class NavigationModule;
  void PlanIfStale() const;
  void AllCorners() const;  // the rest of this step's corners, past the few it steers by
  PathStatus Plan(std::size_t maxCorners) const;

  NavigationModule* module_ = nullptr;  // set when attached; the module outlives scene objects
  bool hasDestination_ = false;
  NavPoint destination_;
  Vector3 target_;               // as given to SetDestination, before it was moved onto the mesh
  std::uint64_t targetMesh_ = 0;  // the mesh it was moved onto
  // The plan of the current step, made on its first read.
  mutable std::int64_t plannedStep_ = -1;
  mutable PathStatus status_ = PathStatus::None;
  mutable std::vector<Vector3> corners_;
  mutable bool allCorners_ = true;  // false: corners_ holds only the first few
  mutable Vector3 plannedFrom_;
  mutable NavCorridor corridor_;  // the polygons planned last, kept while the agent stays on them
  mutable Vector3 desired_;
  mutable Vector3 steering_;
};

}  // namespace vg
