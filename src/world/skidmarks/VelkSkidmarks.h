// The skid-mark manager: one per scene. Wheels append sections to its ring during the
// physics steps; after the frame's updates it marks the marks' mesh (in world space) out of
// date when something was added, and the mesh is rebuilt from the ring when next read.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/DynamicMesh.h"
#include "platform/engine/Ref.h"
#include "world/skidmarks/SkidmarkRing.h"

namespace vg {

class VelkSkidmarks : public Component {
 public:
  static constexpr const char* kMaterial = "skidmark";

  // Settings, read when the manager is created.
  int maxMarks = 1024;         // ring size, at least 1
  float markWidth = 0.275f;    // strip width, metres
  float groundOffset = 0.02f;  // lift along the ground normal, metres

  // Creates the ring and takes its object's mesh, giving it one (material "skidmark") if it
  // has none.
  void Awake() override;
  void Start() override;
  // Marks the mesh out of date when a mark was added since the last LateUpdate.
  void LateUpdate() override;
  void RebuildMesh();

  // See SkidmarkRing::AddSkidMark.
  int AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
    return ring_.AddSkidMark(pos, normal, intensity, lastIndex);
  }

  int numMarks() const { return ring_.numMarks(); }
  bool updated() const { return ring_.updated(); }
  const SkidmarkRing& ring() const { return ring_; }
  SkidmarkRing& ring() { return ring_; }
  const DynamicMesh* mesh() const { return mesh_.get(); }

 private:
  SkidmarkRing ring_;
  Ref<DynamicMesh> mesh_;
};

}  // namespace vg
