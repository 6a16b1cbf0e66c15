// The navigation engine module: holds the navigation mesh of the loaded scene and serves
// path queries to it and to the scene's NavMeshAgents.
//
// How to use it
// - Host: `engine.AddModule<NavigationModule>();` once, before building scenes.
// - Scene: build a NavMesh from its walkable surfaces and hand it over with SetMesh; a scene
//   load drops it. Without a mesh every query finds no path and agents stand still.
// - Agents: add a NavMeshAgent, call SetDestination, read desiredVelocity (NavMeshAgent.h).
// It never touches physics: agents plan from wherever their objects stand.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/engine/Vector3.h"
#include "platform/navigation/NavMesh.h"

namespace vg {

class NavigationModule : public EngineModule {
 public:
  void SetMesh(std::shared_ptr<const NavMesh> mesh) { mesh_ = std::move(mesh); }
  const NavMesh* mesh() const { return mesh_.get(); }
  PathStatus FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
  PathStatus FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners, NavCorridor& corridor,
                      std::size_t maxCorners = NavMesh::kMaxCorners) const;
  PathStatus FindPath(Vector3 from, const NavPoint& to, std::vector<Vector3>& corners, NavCorridor& corridor,
                      std::size_t maxCorners = NavMesh::kMaxCorners) const;
  bool SamplePosition(Vector3 p, Vector3& onMesh) const;
  // `hint`: the polygon the point was found on before (0: none); it only saves work. The
  // last point asked for is kept: every agent that heads for the same moving target (the
  // player's car) asks for the same point in a step, and it is placed once.
  bool SamplePosition(Vector3 p, NavPoint& onMesh, std::uint32_t hint = 0) const;

  // Counts fixed steps, so an agent plans once per step however often it is read.
  std::int64_t step() const { return step_; }

  void OnComponentAttached(Component&) override;
  void BeforeFixedStep(float) override { ++step_; }
  void OnSceneUnloaded() override { mesh_.reset(); }

 private:
  struct Placed {
    std::uint64_t mesh = 0;  // NavMesh::id of the mesh it was placed on; 0: nothing kept
    Vector3 point;
    bool found = false;
    NavPoint onMesh;
  };
  std::shared_ptr<const NavMesh> mesh_;
  std::int64_t step_ = 0;
  mutable Placed placed_;
};

}  // namespace vg
